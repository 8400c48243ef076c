// App-open advertisements: the start-up flow and its maximum wait, the 4-hour expiry, the
// 30-second rule on return to the app, and the backdrop.
#include "tests/services/ads/AdsFixture.h"

namespace adstest {
namespace {

// The tests follow an app-open ad from load to dismissal and check the scene, the backdrop and the
// flags on the way. The start-up tests raise one flag and let time pass: the flow then loads the
// ad and goes on to the main menu, whether the ad arrives, fails, comes back empty or takes too
// long. The other tests mostly take one held ad from holdOne and ask for it directly or through a
// return to the app. Expiry and the 30-second rule depend on the wall clock, which those tests
// move by hand.
class OpenAds : public AdsFixture {
protected:
    CSOpenAds& open() { return *CSOpenAds::Instance(); }
    engine::GameObject& backdrop() { return *engine::Ref<engine::GameObject>(hub->OpenAdBG); }
    std::string activeScene() const { return rt->scenes().activeSceneName(); }
    void loadLatency(double seconds) {
        sb->ads().updateSettings(AdFormat::AppOpen,
                                 [seconds](auto& s) { s.loadLatency = seconds; });
    }
    /// Loads one app-open ad after start-up, so it is held for later.
    void holdOne() {
        // This puts the manager in the state that follows the start-up show, in which an arriving
        // ad is kept instead of being shown.
        open().openAdIsShownOnceOnStart = true;
        open().LoadOpenAds();
        runSeconds(1);
        ASSERT_TRUE(open().Openad);
    }
};

TEST_F(OpenAds, AtStartUpTheAdIsShownAndTheMainMenuLoadsBehindIt) {
    startAds();
    loadLatency(2);
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    // The load answers at 2 seconds and the show follows a 0.2-second pause, so at 2.1 the
    // backdrop is up and the scene has changed while the ad is not yet on screen.
    runSeconds(2.1);
    EXPECT_TRUE(logs.hasLine(line("Call sent to load OpenAds.")));
    EXPECT_TRUE(backdrop().activeSelf());
    EXPECT_EQ(activeScene(), "MainMenu");
    runSeconds(0.5); // 0.2 s of real time, then the show
    EXPECT_TRUE(logs.hasLine(line("Test OpenAdInternal")));
    EXPECT_TRUE(logs.hasLine(line("Displayed app open ad")));
    EXPECT_TRUE(static_cast<bool>(open().isShowingOpenAd));
    // Ten seconds run well past the maximum wait, so a wait that the show had not ended would log
    // its line here.
    runSeconds(10);
    EXPECT_FALSE(logs.contains("Scene Switched after Waiting for Ad."));
    EXPECT_TRUE(logs.hasLine(line("Closed app open ad")));
    EXPECT_FALSE(backdrop().activeSelf());
    EXPECT_FALSE(static_cast<bool>(open().isShowingOpenAd));
    EXPECT_EQ(loadsOf(AdFormat::AppOpen), 2) << "reloaded after the dismissal";
}

TEST_F(OpenAds, WithoutAnAdInTimeTheMainMenuLoadsAfterTheMaximumWait) {
    startAds();
    // Ten seconds of latency outlast the maximum wait. The answer comes only after the scene
    // change, within the 6.9 + 0.3 + 5 = 12.2 seconds that the test runs.
    loadLatency(10);
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    // The two runs bracket the limit: still on the splash scene at 6.9 seconds, on the main menu
    // by 7.2.
    runSeconds(6.9);
    EXPECT_EQ(activeScene(), "Splash");
    runSeconds(0.3);
    EXPECT_TRUE(logs.hasLine(line("Scene Switched after Waiting for Ad.")));
    EXPECT_EQ(activeScene(), "MainMenu");
    runSeconds(5); // the load answers on the main menu: held, not shown
    EXPECT_TRUE(open().Openad);
    EXPECT_FALSE(logs.contains("Open Ad Show call Started."));
}

TEST_F(OpenAds, SwitchedOffTheMainMenuLoadsAtOnce) {
    startAds([](CSUtility& h) { h.EnableOpenAds = false; });
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    runFrames(3);
    EXPECT_TRUE(logs.hasLine(line("Open Ads are disabled. Cannot Show.")));
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_EQ(loadsOf(AdFormat::AppOpen), 0);
}

TEST_F(OpenAds, LoadsFailingBeforeInitialisationAreRetriedUntilOneSucceeds) {
    loadSplash();
    runFrames(1);
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    runSeconds(2);
    // The {0} is a literal part of the logged line and the reason follows it, so the expected text
    // has to contain it too.
    EXPECT_GE(logs.count(line("Failed to load the open ad. (reason: {0}) The ad network is not "
                              "initialised yet.")),
              2);
    EXPECT_EQ(activeScene(), "Splash");
    sb->ads().setFailLoadsBeforeInit(false);
    // The next retry succeeds without a new call or flag. The menu is reached about 3 seconds in,
    // well before the maximum wait, so it is the load that moved the flow on and not the timeout.
    runSeconds(1);
    EXPECT_TRUE(logs.hasLine(line("Open Ad Show call Started.")));
    EXPECT_EQ(activeScene(), "MainMenu");
}

TEST_F(OpenAds, ALoadErrorAfterInitialisationMovesOnAtOnce) {
    startAds();
    // Start-up loads no app-open ad by itself, so the setting can still follow startAds. It must
    // come before the flag that starts the load.
    sb->ads().updateSettings(AdFormat::AppOpen, [](auto& s) { s.fill = false; });
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    runSeconds(1);
    EXPECT_TRUE(logs.hasLine(line("Failed to load the open ad. (reason: {0}) No fill.")));
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_FALSE(open().IsOpenAdAvailable()) << "a failed load leaves nothing available";
}

TEST_F(OpenAds, AnAnswerWithNeitherAdNorErrorAtStartUpShowsNothingAndMovesOn) {
    startAds();
    sb->ads().updateSettings(AdFormat::AppOpen, [](auto& s) { s.faults.emptyLoadAnswer = true; });
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    runSeconds(1);
    EXPECT_FALSE(logs.contains("Failed to load the open ad.")) << "not a failure";
    EXPECT_FALSE(open().Openad);
    // The flag is set although no ad appeared: an empty answer uses up the start-up show.
    EXPECT_TRUE(open().openAdIsShownOnceOnStart);
    // The show that follows finds nothing; the main menu is loaded at once.
    EXPECT_TRUE(logs.hasLine(line("Open Ad is not Available at the moment.")));
    EXPECT_FALSE(logs.contains("Open Ad Show call Started."));
    EXPECT_EQ(activeScene(), "MainMenu");
    EXPECT_FALSE(logs.contains("Scene Switched after Waiting for Ad."));
    // Eight more seconds pass both the retry pace and the maximum wait, so a retry or a leftover
    // timeout would show here.
    runSeconds(8);
    EXPECT_EQ(loadsOf(AdFormat::AppOpen), 1) << "an empty answer is not retried";
    EXPECT_FALSE(logs.contains("Scene Switched after Waiting for Ad."));
}

class Expiry : public OpenAds, public ::testing::WithParamInterface<double> {};

TEST_P(Expiry, AnAdExpiresAfterFourHours) {
    startAds();
    holdOne();
    // Hours become seconds: 3.9 gives 14040, inside the limit of 14400, while 4.0 reaches the
    // limit and already counts as expired.
    advanceClock(GetParam() * 3600);
    EXPECT_EQ(open().IsOpenAdAvailable(), GetParam() < 4.0);
    // This line is logged at 5 hours as well: an expired ad is still held, and only its age makes
    // it unavailable.
    EXPECT_TRUE(logs.hasLine(line("OpenAd is not Null.")));
    EXPECT_TRUE(logs.contains(line("IsOpenAdAvailable Values: ")));
}

INSTANTIATE_TEST_SUITE_P(Hours, Expiry, ::testing::Values(3.9, 4.0, 5.0));

struct ReturnCase {
    double secondsSinceLastAd;
    bool shows;
    const char* line; // the decision's log line
};

class ReturnToTheApp : public OpenAds, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnToTheApp, ShowsOnlyMoreThanThirtySecondsAfterTheLastAd) {
    startAds();
    holdOne();
    // The time is set after holdOne, so the second spent on loading does not widen the gap.
    lastAdShownAgo(GetParam().secondsSinceLastAd);
    open().checkForOpenAdsOnStateChanged(true);
    // The decision is made within the call and left in this flag. The show itself follows in later
    // frames, which is why the display is checked only after a second has run.
    EXPECT_EQ(static_cast<bool>(open().flg_showOpenAd), GetParam().shows);
    EXPECT_TRUE(logs.hasLine(line(GetParam().line)));
    runSeconds(1);
    EXPECT_EQ(logs.hasLine(line("Displayed app open ad")), GetParam().shows);
}

// The refusal line lists four conditions. Here only the second, the time rule, is false; in
// single-ad mode it is the first.
INSTANTIATE_TEST_SUITE_P(
    Seconds, ReturnToTheApp,
    ::testing::Values(
        ReturnCase{20, false, "Cannot Show Open Ads on State Changed.True : False : True : True"},
        ReturnCase{30.0, false, "Cannot Show Open Ads on State Changed.True : False : True : True"},
        ReturnCase{30.1, true, "Showing OpenAd on State Changed."}));

TEST_F(OpenAds, AReturnWithAnExpiredAdShowsNothing) {
    startAds();
    holdOne();
    advanceClock(5 * 3600);
    lastAdShownAgo(40);
    hub->onApplicationFocus(true);
    // The decision on return weighs the time since the last ad, not the age of the held one.
    // Expiry is found only by the show step, before the backdrop goes up.
    EXPECT_TRUE(static_cast<bool>(open().flg_showOpenAd));
    runFrames(2);
    EXPECT_TRUE(logs.hasLine(line("Open Ad is not Available at the moment.")));
    EXPECT_FALSE(logs.contains("Open Ad Show call Started."));
    EXPECT_FALSE(backdrop().activeSelf());
}

TEST_F(OpenAds, SingleOpenAdModeNeitherReloadsNorShowsOnReturn) {
    startAds();
    open().ShowMultipleOpenAds = false;
    loadLatency(0.5);
    open().CallFromFirebase_StartOpenAdFuntionality = true;
    runSeconds(8);
    EXPECT_TRUE(logs.hasLine(line("Closed app open ad")));
    // With multiple ads allowed, a start-up show ends with two loads; here the dismissal starts
    // none.
    EXPECT_EQ(loadsOf(AdFormat::AppOpen), 1);
    lastAdShownAgo(60);
    open().checkForOpenAdsOnStateChanged(true);
    EXPECT_FALSE(static_cast<bool>(open().flg_showOpenAd));
    EXPECT_TRUE(
        logs.hasLine(line("Cannot Show Open Ads on State Changed.False : True : True : True")));
}

TEST_F(OpenAds, DismissedBeforePresentedDoesNotLeaveItShowing) {
    startAds();
    sb->ads().updateSettings(AdFormat::AppOpen,
                             [](auto& s) { s.faults.closedBeforeOpened = true; });
    holdOne();
    open().showOpenAds();
    runSeconds(7);
    // The dismissal comes first and the late "presented" event is ignored. If it were accepted, it
    // would raise the flag with no further dismissal to lower it.
    EXPECT_FALSE(static_cast<bool>(open().isShowingOpenAd));
    EXPECT_FALSE(backdrop().activeSelf());
    EXPECT_TRUE(
        logs.hasLine(line("App-open ad event ignored: its advertisement is not being shown.")));
    // The next one shows normally.
    sb->ads().updateSettings(AdFormat::AppOpen, [](auto& s) { s.faults = {}; });
    runSeconds(1);
    open().showOpenAds();
    runSeconds(1);
    EXPECT_TRUE(static_cast<bool>(open().isShowingOpenAd));
}

TEST_F(OpenAds, AnAdThatCannotBeShownTakesTheBackdropDown) {
    startAds();
    holdOne();
    sb->ads().updateSettings(AdFormat::AppOpen, [](auto& s) { s.readyToShow = false; });
    open().showOpenAds();
    // The backdrop goes up inside the call, before the ad is tested for readiness. The failing
    // path therefore has to take it down itself, as no dismissal will follow.
    EXPECT_TRUE(backdrop().activeSelf());
    runSeconds(0.5);
    EXPECT_TRUE(logs.hasLine(line("Cannot Show OpenAd, Either its Null of Its Not Loaded.")));
    EXPECT_FALSE(backdrop().activeSelf());
}

} // namespace
} // namespace adstest
