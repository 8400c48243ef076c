// Remote settings and analytics events: the start-up chain, applying the twelve remote values
// with the summary line, bad remote documents and values, events and the remote getters.
#include "services/CSFirebase.h"
#include "tests/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

// Runs the services against a sandboxed remote document, simulated time and captured logs, and
// checks what reaches the hub, the open-ads, banner and review objects, the analytics event list
// and the active scene. Sandbox state such as the document, a fault or a dependency status is set
// before the splash scene loads, because the start-up chain reads it while time is run forward.
// Switching to "MainMenu" is the visible sign that the app-open flow started; staying on "Splash"
// means that it did not. Parameterised suites reuse the same fixture for bad documents, event
// parameters and custom default hooks.
constexpr const char* kSummaryStart = "CustomUtilitiesSettings: FirebaseFetchData:Complete: ";

class RemoteSettings : public ServicesFixture {
protected:
    /// Loads the splash scene with remote fetching on and `document` as the remote document,
    /// then runs through consent, analytics and the fetch.
    CSUtility& startWithDocument(const char* document,
                                 std::function<void(CSUtility&)> configure = {}) {
        // The document has to be in place before the scene loads, since the fetch happens during
        // the simulated seconds below. Callers get the hub back with the fetch already finished,
        // so they can check values straight away.
        sb->remoteConfig().setDocumentText(document);
        CSUtility& hub = loadSplash([configure](CSUtility& h) {
            // Fetching is switched on before the caller's configure step runs, so a test may still
            // override it there. An empty configure is allowed and skipped.
            h.GetValuesFromFirebase = true;
            if (configure) configure(h);
        });
        runSeconds(4);
        return hub;
    }
};

// Most values sent here differ from the fallback line expected in BadRemoteInput, for example 60
// against 30 and 12 against 5, so an unapplied value shows up. SDKEnableLogs and
// SDKEnableFirebaseLogs are true in both, so for those two this test cannot tell a remote value
// from a default.
TEST_F(RemoteSettings, AllTwelveValuesAreAppliedWithTheSummaryLine) {
    CSUtility& hub = startWithDocument(R"({
        "SDKEnableLogs": true, "SDKTestMode": true, "SDKDoubleBannerAds": true,
        "SDKEnableOpenAds": false, "SDKMultipleOpenAds": false, "SDKEnableQualityControl": true,
        "SDK_adTimerInter": 60, "SDKisBannerAdaptive": false, "SDKEnableFirebaseLogs": true,
        "SDKmaxWaitToShowOpenAd": 3, "UserReviewLevelNo": 12, "SDKEnableInAppReview": true})");

    // The whole line is compared, so its uneven spacing counts: "OAds:False" runs straight into
    // "AdTimer: 60S", and "isBannerAdaptive" has no separator before its value. A change to the
    // format has to be made here and in BadRemoteInput together.
    EXPECT_TRUE(logs.hasLine(
        "CustomUtilitiesSettings: FirebaseFetchData:Complete: EnableLogs:True TestMode:True "
        "MoreBanner: True MultipleOpenAds: False QC: True OAds:FalseAdTimer: 60S "
        "isBannerAdaptiveFalse enableFirebaseLogs:True maxWaitToShowOpenAd:3 "
        "EnableReview:TrueUserReviewLevelNo:12"));
    EXPECT_TRUE(hub.EnableTestMode);
    EXPECT_TRUE(hub.DoubleBannerAds);
    EXPECT_FALSE(hub.EnableOpenAds);
    EXPECT_TRUE(hub.EnableQualityControl);
    EXPECT_EQ(hub.adTimerInter, 60);
    EXPECT_EQ(hub.UserReviewLevelNo, 12);
    EXPECT_FALSE(CSOpenAds::Instance()->ShowMultipleOpenAds);
    EXPECT_FLOAT_EQ(CSOpenAds::Instance()->maxWaitToShowOpenAd, 3.0f);
    EXPECT_FALSE(CSBanners::Instance()->isBannerAdaptive);
    EXPECT_TRUE(CSGooglePlayReviewManager::Instance()->EnableInAppReview);
    // The interval was moved back: an interstitial is allowed at once.
    EXPECT_TRUE(hub.canShowInterBecauseOfTimeCheck());
    // The app-open flow was started (open ads are off: straight to the main menu).
    runFrames(2);
    EXPECT_EQ(rt->scenes().activeSceneName(), "MainMenu");
}

TEST_F(RemoteSettings, RemoteIntervalOf60AllowsAnInterstitialAtOnceThenHoldsTheNext) {
    CSUtility& hub = startWithDocument(R"({"SDK_adTimerInter": 60})",
                                       [](CSUtility& h) { h.EnableOpenAds = false; });
    // Start-up is called after the fetch has finished, so the interval in force is already the
    // remote 60 when the first interstitial is requested and shown.
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(2); // the advertising client and the first interstitial
    ASSERT_EQ(hub.adTimerInter, 60);
    ASSERT_TRUE(hub.ShowInterestitial(nullptr));
    runSeconds(6); // shown, watched, closed
    ASSERT_FALSE(hub.AdShowingAtTheMoment);
    logs.clear();
    EXPECT_FALSE(hub.ShowInterestitial(nullptr));
    EXPECT_TRUE(logs.contains("Cannot Show Ads because of time."));
    // The wait does not count from the moment of showing: 6 + 59 = 65 seconds after the show call
    // the next interstitial is still held. It is released between 59 and 60.5 seconds after the
    // point where the first one was seen closed.
    runSeconds(59);
    EXPECT_FALSE(hub.canShowInterBecauseOfTimeCheck());
    runSeconds(1.5);
    EXPECT_TRUE(hub.canShowInterBecauseOfTimeCheck());
}

TEST_F(RemoteSettings, MissingReviewLevelGivesTheRemoteDefaultNotTheScenesValue) {
    // The document is valid but lacks the key, so no bad-input path is involved. The scene's 12 is
    // set to differ from the remote default of 5; if the scene value were handed over as the
    // default, the result would be 12.
    CSUtility& hub = startWithDocument("{}", [](CSUtility& h) { h.UserReviewLevelNo = 12; });
    EXPECT_EQ(hub.UserReviewLevelNo, 5);
    EXPECT_TRUE(logs.contains("UserReviewLevelNo:5"));
}

TEST_F(RemoteSettings, FetchingSwitchedOffChangesNothingAndStartsNoAppOpenFlow) {
    // Both values differ from what the scene starts with, so an accidental fetch would show up as
    // an interval of 60 instead of 30.
    sb->remoteConfig().setDocumentText(R"({"SDK_adTimerInter": 60, "SDKEnableOpenAds": false})");
    CSUtility& hub = loadSplash([](CSUtility& h) { h.GetValuesFromFirebase = false; });
    runSeconds(10);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Firebase is ready"));
    EXPECT_EQ(sb->remoteConfig().fetches(), 0);
    EXPECT_EQ(hub.adTimerInter, 30);
    EXPECT_FALSE(logs.contains("FirebaseFetchData"));
    EXPECT_EQ(rt->scenes().activeSceneName(), "Splash");
    // Analytics does not depend on remote fetching: with the fetch switched off, the event still
    // goes out because the dependency check succeeded.
    hub.logSimpleEvent("Crindle_Play");
    ASSERT_EQ(sb->analytics().events().size(), 1u);
    EXPECT_EQ(sb->analytics().events()[0].name, "Crindle_Play");
}

TEST_F(RemoteSettings, FailedDependencyCheckSwitchesFetchingOffAndStartsTheAppOpenFlow) {
    sb->analytics().setDependencyStatus(platform::DependencyStatus::UnavailableUpdateRequired);
    CSUtility& hub = loadSplash([](CSUtility& h) {
        h.GetValuesFromFirebase = true;
        // With open ads off the app-open flow goes directly to the main menu, so the scene name
        // checked below proves that the flow was started despite the failed check.
        h.EnableOpenAds = false;
    });
    runSeconds(3);
    EXPECT_TRUE(
        logs.hasLine("Could not resolve all Firebase dependencies: UnavailableUpdateRequired"));
    EXPECT_FALSE(hub.GetValuesFromFirebase);
    EXPECT_FALSE(CSFirebase::Instance()->canUseFirebase());
    EXPECT_EQ(rt->scenes().activeSceneName(), "MainMenu");
    hub.logSimpleEvent("Crindle_Play");
    EXPECT_TRUE(
        logs.hasLine("CustomUtilitiesSettings: Firebase is not Ready to use for Analytics."));
    EXPECT_TRUE(sb->analytics().events().empty());
}

TEST_F(RemoteSettings, FailedActivationAppliesNothingAndStartsNothing) {
    auto settings = sb->remoteConfig().settings();
    // The fetch itself is left working and just the activation fails. That differs from a faulted
    // fetch, after which the active settings are still applied, and from a failed dependency
    // check, after which the app-open flow still starts. Here the player stays on the splash scene
    // even after ten more seconds.
    settings.activateFails = true;
    sb->remoteConfig().setSettings(settings);
    CSUtility& hub = startWithDocument(R"({"SDK_adTimerInter": 60})");
    EXPECT_EQ(hub.adTimerInter, 30);
    EXPECT_FALSE(logs.contains("FirebaseFetchData"));
    EXPECT_TRUE(logs.contains("Remote settings were not activated"));
    runSeconds(10);
    EXPECT_EQ(rt->scenes().activeSceneName(), "Splash");
}

// ---- Bad input from outside --------------------------------------------------------------

struct BadDocument {
    const char* name;
    const char* document;
    const char* warning; // a fragment of the line that reports the bad input
};

// Inheriting from both the fixture and the parameter interface lets each case call
// startWithDocument and read its row through GetParam.
class BadRemoteInput : public RemoteSettings, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BadRemoteInput, IsReportedAndTheDefaultsApply) {
    const BadDocument& c = GetParam();
    CSUtility& hub = startWithDocument(c.document, [](CSUtility& h) {
        h.EnableOpenAds = false;
        // The scene holds 12 so that the expected "UserReviewLevelNo:5" can come from nothing but
        // the constant default. The other defaults in the summary, such as the interval of 30,
        // match the scene's own values.
        h.UserReviewLevelNo = 12;
    });
    EXPECT_TRUE(logs.contains(c.warning)) << c.warning;
    // The documented fallback: the defaults handed over (the scene's values, the constants).
    EXPECT_TRUE(logs.hasLine(std::string(kSummaryStart) +
                             "EnableLogs:True TestMode:False MoreBanner: False MultipleOpenAds: "
                             "True QC: False OAds:FalseAdTimer: 30S isBannerAdaptiveTrue "
                             "enableFirebaseLogs:True maxWaitToShowOpenAd:7 "
                             "EnableReview:FalseUserReviewLevelNo:5"));
    EXPECT_EQ(hub.adTimerInter, 30);
    EXPECT_TRUE(hub.EnableLogs);
    runFrames(2);
    EXPECT_EQ(rt->scenes().activeSceneName(), "MainMenu") << "the app-open flow still starts";
}

// The first two documents fail as a whole, so the 60 inside the unclosed object is not picked up.
// In the third, each value fails by type: the number 1 is not taken as true, so the summary keeps
// "OAds:False", and 7.5 is not cut to 7. The last exceeds the 32-bit maximum of 2147483647 and
// falls back to 30 instead of wrapping. The row names become test name suffixes, so they must be
// unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Documents, BadRemoteInput,
    ::testing::Values(
        BadDocument{"NotJson", "{\"SDK_adTimerInter\": 60,", "is not JSON"},
        BadDocument{"NotAnObject", "[60, true]", "must hold a JSON object"},
        BadDocument{"WrongTypes",
                    R"({"SDK_adTimerInter": "sixty", "SDKEnableLogs": "yes",
                        "UserReviewLevelNo": 7.5, "SDKEnableOpenAds": 1})",
                    "remote value \"SDK_adTimerInter\" cannot be read as an integer; keeping 30"},
        BadDocument{"IntegerTooLargeFor32Bits", R"({"SDK_adTimerInter": 99999999999})",
                    "\"SDK_adTimerInter\" = 99999999999 does not fit a 32-bit integer"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteSettings, FaultedFetchStillAppliesTheActiveSettings) {
    // The fault keeps the document's 60 from arriving, so the active settings still hold the
    // default 30. The summary line shows that the apply step ran all the same.
    sb->remoteConfig().setFetchFault(platform::FetchFault::NetworkError);
    CSUtility& hub = startWithDocument(R"({"SDK_adTimerInter": 60})");
    EXPECT_EQ(hub.adTimerInter, 30);
    EXPECT_TRUE(logs.contains("AdTimer: 30S"));
}

// ---- Events ------------------------------------------------------------------------------

TEST_F(RemoteSettings, EventsAreRefusedUntilReadyAndWhileSwitchedOff) {
    CSUtility& hub = loadSplash();
    hub.logSimpleEvent("Crindle_Start");
    EXPECT_TRUE(
        logs.hasLine("CustomUtilitiesSettings: Firebase is not Ready to use for Analytics."));
    runSeconds(3);

    hub.logSimpleEvent("Crindle_Start");
    CSFirebase::Instance()->logSimpleEvent("Crindle_Level12");
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: FBEvent Loged: Crindle_Level12"));
    hub.enableFirebaseLogs = false;
    hub.logSimpleEvent("Crindle_Next");
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Firebase Custom Logs are Disabled. No "
                             "Custom event will be logged."));

    // Four calls leave two events. The refused first "Crindle_Start" is dropped and not queued for
    // later, otherwise the name would appear twice, and the one sent while switched off is missing
    // as well.
    auto events = sb->analytics().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Crindle_Start");
    EXPECT_EQ(events[1].name, "Crindle_Level12");
}

struct ParameterCase {
    const char* parameterName;
    const char* parameterValue;
    bool sentWithParameter;
};

class ParameterizedEvent : public RemoteSettings,
                           public ::testing::WithParamInterface<ParameterCase> {};

// The event is sent in all cases; what varies is whether the parameter goes with it. One empty
// half is enough to drop the pair, so ("p", "") arrives as "x" with an empty parameter name and
// without the parameterised log line.
TEST_P(ParameterizedEvent, EmptyNameOrValueSendsTheEventAlone) {
    const ParameterCase& c = GetParam();
    CSUtility& hub = loadSplash();
    runSeconds(3);
    logs.clear();
    hub.logParameterizedEvent("x", c.parameterName, c.parameterValue);
    auto events = sb->analytics().events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "x");
    EXPECT_EQ(events[0].parameterName, c.sentWithParameter ? c.parameterName : "");
    EXPECT_EQ(logs.contains("FBEvent Loged Parameterized:"), c.sentWithParameter);
    if (c.sentWithParameter) {
        EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: FBEvent Loged Parameterized: x p v"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ParameterizedEvent,
                         ::testing::Values(ParameterCase{"p", "", false},
                                           ParameterCase{"", "v", false},
                                           ParameterCase{"p", "v", true}));

// ---- Getters and custom defaults ---------------------------------------------------------

TEST_F(RemoteSettings, GettersAnswerTheCallersDefaultUntilReadyThenTheRemoteValue) {
    sb->remoteConfig().setDocumentText(R"({"k": "remote", "n": 42, "d": 2.5})");
    CSUtility& hub = loadSplash([](CSUtility& h) { h.GetValuesFromFirebase = true; });
    EXPECT_EQ(hub.getValueString("k", "d"), "d");
    EXPECT_EQ(hub.getRemoteLong("n", 7), 7);
    runSeconds(4);
    EXPECT_EQ(hub.getValueString("k", "d"), "remote");
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Getting Remote Value for Key: k Value:d"));
    EXPECT_EQ(hub.getRemoteLong("n", 7), 42);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Getting Remote Value for Key: n Value:42"));
    EXPECT_DOUBLE_EQ(hub.getValueDouble("d", 1.0), 2.5);
    // Once the service is ready, the caller's default of true no longer counts: a key found
    // neither in the document nor in the defaults reads as false. Before readiness the caller's
    // default is returned, as the first two getter calls show.
    EXPECT_FALSE(hub.getRemoteValuebool("absent", true)) << "the service's own empty value";
}

// A custom defaults hook counts only once the analytics service is usable (the defaults exist);
// a hook handed over earlier is refused with the line that tells the integrator, and not kept.
struct CustomHookCase {
    const char* name;
    bool dependenciesAvailable;
    bool addedAfterReady; // false: through the start call, before the defaults exist
    bool withHook;
    bool refused;
};

class CustomDefaults : public RemoteSettings,
                       public ::testing::WithParamInterface<CustomHookCase> {};

TEST_P(CustomDefaults, AreAddedOnlyOnceTheServiceIsUsable) {
    const CustomHookCase& c = GetParam();
    if (!c.dependenciesAvailable)
        sb->analytics().setDependencyStatus(platform::DependencyStatus::UnavailableMissing);
    int runs = 0;
    CSUtility::CustomRemoteValues hook;
    if (c.withHook)
        hook = [&runs](CSFirebase::Defaults& d) {
            ++runs;
            d["Pelmo"] = std::int64_t{1};
        };
    CSUtility& hub = loadSplash();
    if (!c.addedAfterReady) {
        // The hook has to be handed over before the start call that passes it on. At that moment
        // no simulated time has run, so the defaults do not exist yet and the hook is refused.
        hub.setCustomRemoteValues(hook);
        hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    }
    runSeconds(3);
    if (c.addedAfterReady) {
        ASSERT_EQ(CSFirebase::Instance()->canUseFirebase(), c.dependenciesAvailable);
        CSFirebase::Instance()->addCustomRemoteValuesToDefaults(hook);
        runSeconds(1);
    }
    const char* refusal =
        "CustomUtilitiesSettings: CustomRemote Funtion is Null, is this intentional?";
    EXPECT_EQ(logs.count(refusal), c.refused ? 1 : 0);
    EXPECT_EQ(logs.hasLine("CustomUtilitiesSettings: CustomRemoteValuesAdded"), !c.refused);
    EXPECT_EQ(runs, !c.refused && c.withHook ? 1 : 0) << "a refused hook is not run later";
    // The hook stores 1 under "Pelmo", so the value read back equals the run count: 1 when the
    // hook ran, and the caller's default or an absent key's 0 when it did not.
    EXPECT_EQ(hub.getRemoteLong("Pelmo", 0), runs);
}

// Refusal depends on the service being usable and not on the hook being empty: the empty hook is
// accepted once ready and simply adds nothing, while a real hook is refused if it comes too early
// or the dependencies are missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomDefaults,
    ::testing::Values(CustomHookCase{"ThroughTheStartCallBeforeReady", true, false, true, true},
                      CustomHookCase{"AfterReady", true, true, true, false},
                      CustomHookCase{"EmptyHookAfterReady", true, true, false, false},
                      CustomHookCase{"ServicesNotUsable", false, true, true, true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RemoteSettings, TheFetchAsksForACacheExpiryOfTwelveHours) {
    startWithDocument("{}");
    ASSERT_EQ(sb->remoteConfig().fetches(), 1);
    ASSERT_TRUE(sb->remoteConfig().lastCacheExpiration().has_value());
    // The expiry is given in seconds: 12 * 60 * 60 = 43200.
    EXPECT_DOUBLE_EQ(*sb->remoteConfig().lastCacheExpiration(), 12 * 60 * 60.0);
}

} // namespace
} // namespace services::test
