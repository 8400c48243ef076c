// The hub's start: consent flow, analytics start, first-launch day, the log switch, the start
// call (test identifiers, quality control, the advertising client) and the time check.
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "tests/services/ServicesFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace services::test {
namespace {

using platform::ConsentError;
using platform::ConsentErrorCode;
using platform::ConsentSettings;
using platform::ConsentStatus;

// ---- Consent flow ------------------------------------------------------------------------

struct ConsentCase {
    // Used as the end of the test's name, so it must be unique and free of spaces.
    const char* name;
    // Changes a fresh set of settings, so a case states just what differs from the defaults.
    std::function<void(ConsentSettings&)> settings;
    const char* expectedLine; // nullptr: no consent line at all
    int formsShown;           // -1: not checked
};

class ConsentFlow : public ServicesFixture, public ::testing::WithParamInterface<ConsentCase> {};

// However consent ends, by error, without a form or with an answer, analytics must start, and once
// only. The settings go in before the splash scene loads, because the hub asks for consent as it
// starts.
TEST_P(ConsentFlow, EveryBranchStartsAnalyticsOnce) {
    const ConsentCase& c = GetParam();
    ConsentSettings s;
    c.settings(s);
    sb->consent().setSettings(s);
    loadSplash();
    runSeconds(5);

    // An assertion, because the next line reads the request.
    ASSERT_TRUE(sb->consent().lastRequest().has_value());
    EXPECT_FALSE(sb->consent().lastRequest()->underAgeOfConsent);
    if (c.expectedLine) {
        EXPECT_TRUE(logs.hasLine(c.expectedLine)) << c.expectedLine;
    } else {
        // The text also occurs inside "No Error in OnShowForm", so this rules out the line for a
        // good answer as well as the error lines.
        EXPECT_FALSE(logs.contains("Error in On")) << "an error line where none was expected";
    }
    if (c.formsShown >= 0) {
        EXPECT_EQ(sb->consent().formsShown(), c.formsShown);
    }
    EXPECT_EQ(logs.count("CustomUtilitiesSettings: Firebase is ready"), 1);
}

// The cases follow the flow step by step: the update fails, there is no form, the form can't be
// loaded, it isn't required, it is answered, or it closes with an error. A form counts as shown in
// the answered case; for the last one the count is left open.
INSTANTIATE_TEST_SUITE_P(
    Branches, ConsentFlow,
    ::testing::Values(
        ConsentCase{"UpdateFails",
                    [](ConsentSettings& s) {
                        s.updateError = ConsentError{ConsentErrorCode::Network, "offline"};
                    },
                    "CustomUtilitiesSettings: Error in OnConsentInfoUpdated offline", 0},
        ConsentCase{"NoFormAvailable", [](ConsentSettings& s) { s.formAvailable = false; }, nullptr,
                    0},
        ConsentCase{"FormLoadFails",
                    [](ConsentSettings& s) {
                        // The update succeeds and a required form is on offer, so the flow gets as
                        // far as loading it and fails there.
                        s.formAvailable = true;
                        s.statusAfterUpdate = ConsentStatus::Required;
                        s.loadError = ConsentError{ConsentErrorCode::Internal, "broken form"};
                    },
                    "CustomUtilitiesSettings: Error in OnLoadConsentForm broken form", 0},
        ConsentCase{"FormNotRequired",
                    [](ConsentSettings& s) {
                        // A form exists here, unlike in NoFormAvailable, so it is the status that
                        // keeps it from being shown.
                        s.formAvailable = true;
                        s.statusAfterUpdate = ConsentStatus::NotRequired;
                    },
                    nullptr, 0},
        ConsentCase{"FormShownAndAnswered",
                    [](ConsentSettings& s) {
                        s.formAvailable = true;
                        s.statusAfterUpdate = ConsentStatus::Required;
                    },
                    "CustomUtilitiesSettings: No Error in OnShowForm ", 1},
        ConsentCase{"FormDismissedWithError",
                    [](ConsentSettings& s) {
                        s.formAvailable = true;
                        s.statusAfterUpdate = ConsentStatus::Required;
                        s.showError = ConsentError{ConsentErrorCode::Internal, "form crashed"};
                    },
                    "CustomUtilitiesSettings: Error in OnShowForm form crashed", -1}),
    [](const auto& p) { return std::string(p.param.name); });

using HubStart = ServicesFixture;

// Manual delivery holds each answer back until the test lets it go, which separates what the
// handler does from what the next frame does.
TEST_F(HubStart, AnalyticsStartsInTheFrameAfterConsentIsSettled) {
    sb->setDeliveryMode(platform::DeliveryMode::Manual);
    CSUtility& hub = loadSplash();
    runFrames(1); // the hub's start asks for the consent information
    // An assertion, because the first entry is read next.
    ASSERT_EQ(sb->pending().size(), 1u);
    EXPECT_EQ(sb->pending()[0].service, "consent");

    ASSERT_TRUE(sb->deliverNext()); // no form available: consent is settled in the handler
    EXPECT_FALSE(hub.StartFirebaseInitialization) << "the handler only hands the answer over";
    EXPECT_TRUE(sb->pending().empty()) << "the handler itself starts nothing";

    // The flag reads false before and after this frame, so it can't show that anything happened.
    // The waiting analytics request does.
    runFrames(1);
    EXPECT_FALSE(hub.StartFirebaseInitialization);
    ASSERT_EQ(sb->pending().size(), 1u);
    EXPECT_EQ(sb->pending()[0].service, "analytics");
}

// Both answers are still waiting when the hub is destroyed, so their handlers run with no hub to
// act on. They must notice that and leave it alone.
TEST_F(HubStart, HandlersAnsweringAfterTheHubIsGoneDoNothing) {
    sb->setDeliveryMode(platform::DeliveryMode::Manual);
    CSUtility& hub = loadSplash();
    runFrames(1);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    // The reference to the hub must not be used from here on.
    rt->destroy(hub.gameObject());
    runFrames(1);
    // Drops the lines the hub wrote while it lived; the check below looks for their shared prefix.
    logs.clear();
    sb->deliverAll(); // the consent answer and the advertising client's initialisation
    runFrames(2);
    EXPECT_FALSE(logs.contains("CustomUtilitiesSettings:"));
    EXPECT_EQ(CSUtility::Instance(), nullptr);
}

// ---- First-launch day --------------------------------------------------------------------

struct DayCase {
    // Used as the end of the test's name, so it must be unique and free of spaces.
    const char* name;
    const char* stored; // "" : first run
    const char* now;
    // Added to UTC to get the local date: 23:30 plus 60 minutes is 00:30 on the next day.
    int localOffsetMinutes;
    bool day0;
    const char* storedAfter;
};

class FirstLaunchDay : public ServicesFixture, public ::testing::WithParamInterface<DayCase> {};

// The clock, the offset and the stored date are set before the splash scene loads, since the hub
// compares them when it starts.
TEST_P(FirstLaunchDay, DecidesDay0AndNeverRewritesTheDate) {
    const DayCase& c = GetParam();
    rt->clock().setUtcNow(utc(c.now));
    rt->clock().setLocalOffset(std::chrono::minutes(c.localOffsetMinutes));
    // An empty string leaves the key unset, which is what a first run looks like, instead of
    // storing an empty date.
    if (*c.stored) engine::Preferences::setString("FirstLaunchDate", c.stored);
    CSUtility& hub = loadSplash();
    runFrames(1);
    EXPECT_EQ(static_cast<bool>(hub.isDay0), c.day0);
    EXPECT_EQ(engine::Preferences::getString("FirstLaunchDate"), c.storedAfter);
    EXPECT_TRUE(logs.hasLine(c.day0 ? "CustomUtilitiesSettings: Today is D0"
                                    : "CustomUtilitiesSettings: Today is Not D0"));
}

// A first run stores the local date and counts as day 0. A stored date is kept as it is, whether
// it is today's, an earlier one or unreadable, and unreadable text counts as not day 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstLaunchDay,
    ::testing::Values(
        DayCase{"FirstRun", "", "2026-12-23T08:00:00Z", 0, true, "2026-12-23"},
        DayCase{"SameDay", "2026-12-23", "2026-12-23T20:00:00Z", 0, true, "2026-12-23"},
        DayCase{"LaterDay", "2026-12-23", "2026-12-24T08:00:00Z", 0, false, "2026-12-23"},
        // The local calendar date counts: 23:30 UTC is already the 24th at +1 h.
        DayCase{"LocalDateAheadOfUtc", "", "2026-12-23T23:30:00Z", 60, true, "2026-12-24"},
        DayCase{"GarbageStored", "not a date", "2026-12-23T08:00:00Z", 0, false, "not a date"}),
    [](const auto& p) { return std::string(p.param.name); });

// A crash of the machine right after the first launch keeps the date. Until it is saved, a
// write may live only in the store's log, which is not synced per write and is lost with the
// machine; the database file is what is surely on disk, so a copy of it alone must hold the date.
TEST_F(HubStart, FirstLaunchDateSurvivesACrashRightAfterTheFirstLaunch) {
    const std::filesystem::path file = data.path() / "prefs.sqlite3";
    // The file store must be in place before the hub starts, or the date would go to another
    // store.
    rt->setPrefs(engine::PreferenceStore::open(file));
    loadSplash();
    runFrames(1);
    // Shows that the date was written at all, so a failure below can only concern whether it
    // reached the database file.
    ASSERT_EQ(engine::Preferences::getString("FirstLaunchDate"), "2026-12-23");

    // The game is gone without closing its store: only the database file is left.
    const std::filesystem::path afterCrash = data.path() / "after-crash.sqlite3";
    // The store is still open, so closing it can't be what saves the date. Copying the one file
    // leaves the store's log behind, as the crash would.
    std::filesystem::copy_file(file, afterCrash);
    EXPECT_EQ(engine::PreferenceStore::open(afterCrash)->getString("FirstLaunchDate"),
              "2026-12-23");
}

// ---- Log switch --------------------------------------------------------------------------

TEST_F(HubStart, DisabledLogsPrintTheNoticeOnceThenTheRemoteSwitchTurnsThemOn) {
    sb->remoteConfig().setDocumentText(R"({"SDKEnableLogs": true})");
    // Logs start switched off, and the hub is told to take remote values; the fetched switch
    // matters only with the latter.
    CSUtility& hub = loadSplash([](CSUtility& h) {
        h.EnableLogs = false;
        h.GetValuesFromFirebase = true;
    });
    hub.log("first");
    hub.log("second");
    // Two log calls give one notice, and neither text gets through.
    EXPECT_EQ(logs.count("CustomUtilitiesSettings: All Logs are Disabled"), 1);
    EXPECT_FALSE(logs.contains("first"));
    EXPECT_FALSE(logs.contains("second"));

    runSeconds(5); // consent, analytics, fetch, apply
    EXPECT_TRUE(hub.EnableLogs);
    EXPECT_TRUE(
        logs.contains("CustomUtilitiesSettings: FirebaseFetchData:Complete: EnableLogs:True"));
    hub.log("third");
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: third"));
    // Still one: turning the logs on does not bring the notice back.
    EXPECT_EQ(logs.count("All Logs are Disabled"), 1);
}

// ---- Start call --------------------------------------------------------------------------

TEST_F(HubStart, TestModeUsesTheTestIdentifiersWhateverTheSceneGave) {
    // The scene's identifiers are filled with live-looking values first, so the checks show that
    // the start call replaces all six of them.
    CSUtility& hub = loadSplash([](CSUtility& h) {
        h.EnableTestMode = true;
        h.OpenAdID = h.SimpleBannerId = h.BigBanner_Id = "live-banner";
        h.Interestitial_Id = h.RewardedVideo_Id = h.RewardedInterestitial_Id = "live-full";
    });
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    EXPECT_EQ(hub.SimpleBannerId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(hub.BigBanner_Id, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(hub.Interestitial_Id, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(hub.RewardedVideo_Id, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(hub.RewardedInterestitial_Id, "ca-app-pub-3940256099942544/5354046379");
    EXPECT_EQ(hub.OpenAdID, "ca-app-pub-3940256099942544/3419835294");

    runSeconds(2);
    ASSERT_TRUE(hub.AdsSDKInitialized);
    // Stays false when no interstitial was loaded; with several loads the last one decides.
    bool interstitialLoaded = false;
    for (auto& load : sb->ads().loads())
        if (load.format == platform::AdFormat::Interstitial)
            interstitialLoaded = load.unitId == "ca-app-pub-3940256099942544/1033173712";
    EXPECT_TRUE(interstitialLoaded);
}

// Requests are configured within the start call itself: no frame runs between the call and the
// checks.
TEST_F(HubStart, LiveModeKeepsTheSceneIdentifiersAndConfiguresRequests) {
    CSUtility& hub = loadSplash([](CSUtility& h) { h.Interestitial_Id = "live-inter"; });
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    EXPECT_EQ(hub.Interestitial_Id, "live-inter");
    auto configuration = sb->ads().requestConfiguration();
    EXPECT_EQ(configuration.childDirected, platform::Tag::Yes);
    EXPECT_EQ(configuration.underAgeOfConsent, platform::Tag::Yes);
    EXPECT_EQ(configuration.maxContentRating, platform::ContentRating::G);
}

// The whole list is compared, so an extra call or the reverse order fails too.
TEST_F(HubStart, QualityControlIsCreatedThenStartedThroughTheBridge) {
    CSUtility& hub = loadSplash([](CSUtility& h) { h.EnableQualityControl = true; });
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    EXPECT_EQ(sb->nativeBridge().qualityControlCalls(),
              (std::vector<std::string>{"create", "start"}));
    EXPECT_TRUE(sb->nativeBridge().qualityControlStarted());
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: QC Started"));
}

TEST_F(HubStart, QualityControlThatFailsIsNotReportedAsStarted) {
    // Takes the place of the bridge's own "create" and must be registered before the start call
    // uses it. The reason it returns is expected at the end of the log line.
    sb->nativeBridge().registerStatic("QualityControl", "create", [](const auto&) {
        return platform::NativeCallResult{false, "no native library"};
    });
    CSUtility& hub = loadSplash([](CSUtility& h) { h.EnableQualityControl = true; });
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    EXPECT_FALSE(sb->nativeBridge().qualityControlStarted());
    EXPECT_FALSE(logs.contains("QC Started"));
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: QC not started: no native library"));
}

TEST_F(HubStart, QualityControlOffMakesNoBridgeCall) {
    CSUtility& hub = loadSplash();
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    // Looks at every bridge call, not just those for quality control.
    EXPECT_TRUE(sb->nativeBridge().calls().empty());
}

// The init callback belongs to the start-up banner: it runs, once and on the main thread, only
// when initialisation serves a banner (switched on, or asked for before the client was ready).
struct InitCallbackCase {
    // Used as the end of the test's name, so it must be unique and free of spaces.
    const char* name;
    bool bannerOnInit;
    bool bannerAskedEarly;
    // Also the number of banners expected, since the callback goes with the start-up banner.
    int runs;
};

class InitCallback : public ServicesFixture,
                     public ::testing::WithParamInterface<InitCallbackCase> {};

// The start call is made three times: twice before the client is ready and once after. The client
// must still be initialised once and the callback run at most once, while the last call's position
// takes effect.
TEST_P(InitCallback, RunsOnlyWithTheStartUpBanner) {
    const InitCallbackCase& c = GetParam();
    CSUtility& hub = loadSplash([&](CSUtility& h) { h.EnableBannerOnInit = c.bannerOnInit; });
    // A fresh id stands for no thread, so it would not equal the test's own thread unless the
    // callback had set it.
    std::thread::id ranOn;
    int runs = 0;
    hub.setSDKInitCallback([&] {
        ranOn = std::this_thread::get_id();
        ++runs;
    });
    // Asked for before the client exists, so the banner has to be remembered and served when
    // initialisation ends.
    if (c.bannerAskedEarly)
        hub.ShowBanner(platform::AdSize::standard(), platform::AdPosition::Top, false);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    runSeconds(2);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::BottomLeft, true);
    runSeconds(1);

    EXPECT_TRUE(hub.AdsSDKInitialized);
    EXPECT_EQ(sb->ads().initializeCalls(), 1);
    EXPECT_EQ(logs.count("CustomUtilitiesSettings: Ads SDK Initialized"), 1);
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(sb->ads().banners().size(), static_cast<std::size_t>(c.runs));
    // With no run there is no thread to compare.
    if (runs > 0) {
        EXPECT_EQ(ranOn, std::this_thread::get_id());
    }
    // A later start call still updates the small banner's defaults.
    EXPECT_EQ(CSBanners::Instance()->CurrentSimpleBannerPosition, platform::AdPosition::BottomLeft);
}

INSTANTIATE_TEST_SUITE_P(Cases, InitCallback,
                         ::testing::Values(InitCallbackCase{"NoStartUpBanner", false, false, 0},
                                           InitCallbackCase{"BannerOnInit", true, false, 1},
                                           InitCallbackCase{"BannerAskedBeforeInit", false, true,
                                                            1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The load is carried out in the next frame, not in the call. The address is compared first,
// because the hub may be read through the old reference only if it is still the same object.
TEST_F(HubStart, ServiceObjectIsKeptAcrossSceneLoadsAndTheSceneNameFollows) {
    CSUtility& hub = loadSplash();
    runFrames(1);
    EXPECT_EQ(hub.currentActiveSceneName, "Splash");
    rt->scenes().loadScene("MainMenu");
    runFrames(1);
    ASSERT_EQ(CSUtility::Instance(), &hub);
    EXPECT_EQ(hub.currentActiveSceneName, "MainMenu");
}

// ---- Focus ---------------------------------------------------------------------------------

TEST_F(HubStart, FocusLinesAreWordForWordAndRegainingFocusAsksForAnAppOpenAd) {
    // The lines are matched letter for letter, with the spelling the hub uses, so correcting a
    // word there breaks this test.
    loadSplash();
    runFrames(1);
    rt->sendApplicationFocus(false);
    runFrames(1);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: The App is in Bckground"));
    // Losing focus must write nothing that belongs to regaining it.
    EXPECT_FALSE(logs.contains("No Longer"));
    EXPECT_FALSE(logs.contains("Open Ads on State Changed"));
    rt->sendApplicationFocus(true);
    runFrames(1);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: The App is No Longer in Bckground"));
    // Less than 30 seconds since the hub was made: the app-open manager says no.
    EXPECT_TRUE(logs.contains("CustomUtilitiesSettings: Cannot Show Open Ads on State Changed."));
}

// ---- Interstitial time check -------------------------------------------------------------

struct TimeCase {
    // Seconds since the last ad; fractions are allowed, so a case can sit just past the interval.
    double elapsed;
    int interval;
    bool allowed;
    const char* line;
};

class TimeCheck : public ServicesFixture, public ::testing::WithParamInterface<TimeCase> {};

// Exactly the interval is still too early: 30 of 30 is refused and 30.1 is allowed. The check also
// logs both numbers, without trailing zeros, so 30.0 appears as "30".
TEST_P(TimeCheck, IsStrictlyGreaterThanTheInterval) {
    const TimeCase& c = GetParam();
    CSUtility& hub = loadSplash([&](CSUtility& h) { h.adTimerInter = c.interval; });
    auto closed = utc("2026-12-23T09:00:00Z");
    hub.lastAdShownTime = closed;
    // The clock counts in whole ticks, so the fractional seconds have to be converted before they
    // are added. No frame runs between this and the check that could move the time.
    rt->clock().setUtcNow(closed + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                       std::chrono::duration<double>(c.elapsed)));
    EXPECT_EQ(hub.canShowInterBecauseOfTimeCheck(), c.allowed);
    EXPECT_TRUE(logs.hasLine(c.line)) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimeCheck,
    ::testing::Values(TimeCase{30.0, 30, false, "CustomUtilitiesSettings: LastAdShow Time: 30/30"},
                      TimeCase{30.1, 30, true, "CustomUtilitiesSettings: LastAdShow Time: 30.1/30"},
                      TimeCase{10, 30, false, "CustomUtilitiesSettings: LastAdShow Time: 10/30"},
                      TimeCase{60.5, 60, true,
                               "CustomUtilitiesSettings: LastAdShow Time: 60.5/60"}));

// With no ad shown yet, the wait is measured from 08:00:00, when the hub was made. After 30
// seconds the answer is still no, and at 31 it is yes.
TEST_F(HubStart, FirstInterstitialOfARunWaitsForTheIntervalSinceTheHubWasMade) {
    CSUtility& hub = loadSplash();
    rt->clock().setUtcNow(utc("2026-12-23T08:00:30Z"));
    EXPECT_FALSE(hub.canShowInterBecauseOfTimeCheck());
    rt->clock().setUtcNow(utc("2026-12-23T08:00:31Z"));
    EXPECT_TRUE(hub.canShowInterBecauseOfTimeCheck());
}

// ---- Threads -----------------------------------------------------------------------------

TEST_F(HubStart, StartUpWithAnswersOnTheWorkerMeanwhileStaysRaceFree) {
    // Background delivery: answers arrive while the main thread runs frames (TSan watches).
    sb->setDeliveryMode(platform::DeliveryMode::Background);
    // This value is the last link of the chain of consent, analytics, fetch and apply, so seeing
    // 45 in the hub means that all of them are done.
    sb->remoteConfig().setDocumentText(R"({"SDK_adTimerInter": 45})");
    sb->consent().setSettings([] {
        ConsentSettings s;
        s.formAvailable = true;
        s.statusAfterUpdate = ConsentStatus::Required;
        return s;
    }());
    // Turning on the banner and the rewarded interstitial adds more answers that arrive during the
    // frames.
    CSUtility& hub = loadSplash([](CSUtility& h) {
        h.GetValuesFromFirebase = true;
        h.EnableBannerOnInit = true;
        h.EnableRewardedInterestitial = true;
    });
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    // Ends as soon as the remote value is applied; the limit of 600 frames keeps a broken chain
    // from looping forever, and the check after the loop then fails.
    for (int i = 0; i < 600 && hub.adTimerInter != 45; ++i) {
        runFrames(1);
        // Main-thread work while the worker delivers this frame's answers; then let it finish,
        // so the chain moves on within the frames counted here.
        hub.log("frame");
        (void)hub.canShowInterBecauseOfTimeCheck();
        sb->scheduler().waitUntilIdle();
    }
    // Other answers may still be on their way when the value arrives. They are let in first, and
    // the two frames then run what they handed to the main thread.
    sb->scheduler().waitUntilIdle();
    runFrames(2);
    EXPECT_EQ(hub.adTimerInter, 45);
    EXPECT_TRUE(hub.AdsSDKInitialized);
}

} // namespace
} // namespace services::test
