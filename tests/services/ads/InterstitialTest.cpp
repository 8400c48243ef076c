// Interstitials: the refusals and their order, the interval rule through the hub, the closed
// action kept across refused shows, and answers that come twice, late or out of order.
#include "engine/runtime/MainThread.h"
#include "tests/services/ads/AdsFixture.h"

#include <atomic>

namespace adstest {
namespace {

// Each test starts the ads through the fixture, calls the interstitial manager, lets frames or
// seconds pass, and reads back log lines, load counts, events and action runs. How far a test
// starts up decides what it can see: loadSplash alone leaves the SDK uninitialised, while startAds
// leaves an interstitial held. The hub's last-ad time is shared state that a show is checked
// against, so most tests move it before they show. One derived fixture switches to manual
// delivery, so that a test can hand over load answers in an order of its own.
class Interstitial : public AdsFixture {
protected:
    CSInterestitials& inter() { return *CSInterestitials::Instance(); }
    /// Shows the held interstitial and runs until it has closed (watch time 5 s).
    void showAndClose(std::function<void()> closed = {}) {
        // A show is refused unless the last ad lies more than 30 seconds back. Without this line a
        // second call made soon after a close would be turned away.
        lastAdShownAgo(60);
        ASSERT_TRUE(inter().ShowInterestitial(std::move(closed)));
        // Six seconds cover the 5-second watch time and the work after the close. The reload begun
        // by that close may still be on its way, so tests that show again run one more second
        // first.
        runSeconds(6);
    }
};

TEST_F(Interstitial, RefusedBeforeInitialisationKeepsTheActionForTheNextClose) {
    loadSplash();
    ActionProbe early;
    // The result only tells whether a show began. A caller that gets false here can still see its
    // action run much later, after the close of another show.
    EXPECT_FALSE(inter().ShowInterestitial(action(early)));
    EXPECT_TRUE(
        logs.hasLine(line("SDK is not Initialized. Make sure you have called init funtion.")));
    // This refusal comes before the step that loads when nothing is held. Once the SDK is
    // initialised, the same empty slot does start a load.
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), 0);

    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    runSeconds(3);
    ASSERT_TRUE(inter().interstitial);
    EXPECT_EQ(early.runs, 0);

    // A later show with an empty action runs the stored one after its close.
    long calledIn = frame;
    showAndClose();
    expectRanOnceLater(early, calledIn);
    EXPECT_TRUE(logs.hasLine(line("Calling Inter Ad Closed Custom Event.")));
    runSeconds(1);
    EXPECT_EQ(early.runs, 1);
}

TEST_F(Interstitial, ClosedActionRunsOnceAfterTheNextLoadHasBegun) {
    startAds();
    int loadsBefore = loadsOf(AdFormat::Interstitial);
    ActionProbe probe;
    // These start values are the opposite of a right result, so an action that never ran fails the
    // checks on both of them.
    int loadsWhenRun = -1;
    bool showingWhenRun = true;
    // The load count and the showing flag are read inside the action itself. Read after the six
    // seconds they would give only the end state, not whether the reload and the lowered flag came
    // before the action.
    auto closed = [&] {
        action(probe)();
        loadsWhenRun = loadsOf(AdFormat::Interstitial);
        showingWhenRun = hub->AdShowingAtTheMoment;
    };
    long calledIn = frame;
    showAndClose(closed);
    expectRanOnceLater(probe, calledIn);
    EXPECT_EQ(loadsWhenRun, loadsBefore + 1);
    EXPECT_FALSE(showingWhenRun);
    EXPECT_EQ(eventCount("InterestitialShown"), 1);
}

TEST_F(Interstitial, AnActionThatRanIsNotRunAgainByTheNextClose) {
    startAds();
    ActionProbe first;
    showAndClose(action(first));
    ASSERT_EQ(first.runs, 1);
    runSeconds(1); // the next interstitial has loaded
    showAndClose();
    runSeconds(1);
    // Two close events against one action line show that the stored action is cleared when it
    // runs. A slot that kept it would give a second run here.
    EXPECT_EQ(logs.count(line("InterHandleAdClosed event received")), 2) << "both closed";
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(logs.count(line("Calling Inter Ad Closed Custom Event.")), 1)
        << "a close with no stored action runs nothing";
}

// The interval rule of the hub, measured from the close of the last interstitial.
class IntervalRule : public Interstitial, public ::testing::WithParamInterface<double> {};

TEST_P(IntervalRule, ShowsOnlyStrictlyAfterTheInterval) {
    startAds();
    showAndClose();
    runSeconds(1); // the next interstitial has loaded
    // The ad must be held and ready, or the false below could come from the nothing-held path,
    // which also starts a load.
    ASSERT_TRUE(inter().interstitial && inter().interstitial->canShow());
    engine::WallClock::TimePoint closedAt = hub->lastAdShownTime;
    // The clock is set from the recorded close time, so the second spent on the reload does not
    // count. With 30.0 the gap is exactly 30 seconds and the show is refused; with 30.1 it passes.
    rt->clock().setUtcNow(closedAt +
                          std::chrono::duration_cast<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(GetParam())));
    int loads = loadsOf(AdFormat::Interstitial);
    bool shown = inter().ShowInterestitial({});
    EXPECT_EQ(shown, GetParam() > 30.0);
    EXPECT_EQ(logs.hasLine(line("Cannot Show Ads because of time.")), !shown);
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), loads) << "a refusal for time starts no load";
}

// The values 30.0 and 30.1 sit on either side of the limit, so a change from "greater than" to
// "greater or equal" would fail the 30.0 case.
INSTANTIATE_TEST_SUITE_P(Seconds, IntervalRule, ::testing::Values(10.0, 30.0, 30.1));

TEST_F(Interstitial, NothingHeldRefusesAndLoadsThenTheNextShowWorks) {
    loadSplash();
    // Filling is switched off before initialisation because that starts the first load. Any later
    // and an interstitial would be held.
    sb->ads().updateSettings(AdFormat::Interstitial, [](auto& s) { s.fill = false; });
    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    runSeconds(3);
    EXPECT_TRUE(logs.contains(line("InterHandleFailedToReceiveAd event received with message: ")));
    EXPECT_FALSE(inter().interstitial);

    sb->ads().updateSettings(AdFormat::Interstitial, [](auto& s) { s.fill = true; });
    lastAdShownAgo(60);
    int loads = loadsOf(AdFormat::Interstitial);
    // The refused show starts the missing load itself, so the caller gets false now and can
    // succeed on a later call.
    EXPECT_FALSE(inter().ShowInterestitial({}));
    EXPECT_TRUE(logs.hasLine(line("Inter Ad Failed to Show.")));
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), loads + 1);
    runSeconds(1);
    // This also shows that a refusal leaves the last-ad time alone: it is now about 61 seconds
    // back, whereas a reset by the refused call would block this show.
    EXPECT_TRUE(inter().ShowInterestitial({}));
}

TEST_F(Interstitial, FailureToShowOnlyLogs) {
    startAds();
    sb->ads().updateSettings(AdFormat::Interstitial, [](auto& s) {
        s.showError = platform::AdError{platform::AdErrorCode::InternalError, "broken"};
    });
    ActionProbe probe;
    // The assigned value is kept in a local as well, so the check at the end can tell that a
    // failed show does not move the last-ad time.
    engine::WallClock::TimePoint before = hub->lastAdShownTime = rt->clock().utcNow() - 60s;
    int loads = loadsOf(AdFormat::Interstitial);
    // True means only that the show was handed to the client; the error arrives later as an event.
    // A caller must not rely on the closed action to resume after a true result.
    EXPECT_TRUE(inter().ShowInterestitial(action(probe)));
    runSeconds(2);
    EXPECT_TRUE(
        logs.hasLine(line("InterHandleAdFailedToShowAd event received with error: broken")));
    EXPECT_EQ(probe.runs, 0);
    EXPECT_FALSE(static_cast<bool>(hub->AdShowingAtTheMoment));
    EXPECT_EQ(static_cast<engine::WallClock::TimePoint>(hub->lastAdShownTime), before);
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), loads);
}

// Faulty answers: each case is one misbehaviour of the client; the show must still end with
// the action run once, one reload, the showing flag down and one "shown" event.
struct FaultCase {
    const char* name;
    std::function<void(platform::AdEventFaults&)> fault;
    const char* expectedLine; // the log line that notes the fallback, or nullptr
};

class FaultyAnswers : public Interstitial, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyAnswers, EndInACleanClose) {
    startAds();
    // The fault is set after start-up has loaded the ad, so it strikes the show of the ad already
    // held. GetParam is a static member in GoogleTest, which is why the lambda needs no capture.
    sb->ads().updateSettings(AdFormat::Interstitial, [](auto& s) { GetParam().fault(s.faults); });
    ActionProbe probe;
    int loads = loadsOf(AdFormat::Interstitial);
    long calledIn = frame;
    showAndClose(action(probe));
    // The extra second leaves room for a repeated close to do harm, which would appear as a second
    // action run or as loads + 2.
    runSeconds(1);
    expectRanOnceLater(probe, calledIn);
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), loads + 1);
    EXPECT_FALSE(static_cast<bool>(hub->AdShowingAtTheMoment));
    // The bound accepts zero as well as one event; what it rules out is a second one from a
    // repeated answer.
    EXPECT_LE(eventCount("InterestitialShown"), 1);
    if (GetParam().expectedLine) {
        EXPECT_TRUE(logs.hasLine(line(GetParam().expectedLine)));
    }
}

// ClosedBeforeOpened and OpenedTwice expect the same log line, so that line alone does not tell
// them apart. The last argument builds the test names, which GoogleTest limits to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyAnswers,
    ::testing::Values(
        FaultCase{"ClosedTwice", [](auto& f) { f.closedTwice = true; },
                  "Interstitial closed event ignored: the advertisement is not being shown."},
        FaultCase{"ClosedBeforeOpened", [](auto& f) { f.closedBeforeOpened = true; },
                  "Interstitial opened event ignored: the advertisement is not being shown."},
        FaultCase{"OpenedTwice", [](auto& f) { f.openedTwice = true; },
                  "Interstitial opened event ignored: the advertisement is not being shown."},
        FaultCase{"PaidTwice", [](auto& f) { f.paidTwice = true; },
                  "Interstitial paid event ignored: this impression was already paid."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Interstitial, ALoadAnsweredTwiceHoldsOneAdvertisement) {
    loadSplash();
    sb->ads().updateSettings(AdFormat::Interstitial,
                             [](auto& s) { s.faults.loadAnsweredTwice = true; });
    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    runSeconds(3);
    // The first answer fills the slot and is logged; the repeat is turned away with the same line
    // that an answer to an older load gets.
    EXPECT_EQ(logs.count(line("InterHandleAdLoaded event received")), 1);
    EXPECT_TRUE(
        logs.hasLine(line("Interstitial load answer ignored: a later load has answered already.")));
    EXPECT_TRUE(inter().interstitial);
}

// Game code runs on the main thread; the runtime check (on except in release builds) stops a call
// from elsewhere before it touches anything.
std::atomic<int> wrongThreadCalls{0};

TEST_F(Interstitial, ACallFromAnotherThreadIsCaughtAndDoesNothing) {
    if (!engine::invariantsChecked())
        GTEST_SKIP() << "runtime checks are compiled out in this build";
    startAds();
    lastAdShownAgo(60);
    // The pointer is fetched on the main thread because Instance() gives null on the other one,
    // and inter() would dereference that null.
    CSInterestitials* manager = &inter();
    int loads = loadsOf(AdFormat::Interstitial);
    ActionProbe probe;
    bool shown = true;
    CSInterestitials* found = manager;
    // The counter lives at namespace scope and keeps its value if the test is repeated in the same
    // process.
    wrongThreadCalls = 0;
    // The counting handler must be in place before the thread starts and may be put back only
    // after the join, or a failed check would reach the previous handler.
    auto previous =
        engine::setInvariantHandler([](const engine::InvariantFailure&) { ++wrongThreadCalls; });
    std::thread other([&] {
        found = CSInterestitials::Instance();
        shown = manager->ShowInterestitial(action(probe));
        manager->loadInterestitials();
    });
    other.join();
    engine::setInvariantHandler(previous);
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(shown);
    // The thread makes three calls and each must trip a check. The bound is a minimum because one
    // call may trip more than one.
    EXPECT_GE(wrongThreadCalls.load(), 3);
    // Seven seconds outlast a whole show and its reload, so a call that slipped through would be
    // visible in the counts below.
    runSeconds(7);
    EXPECT_EQ(loadsOf(AdFormat::Interstitial), loads);
    EXPECT_EQ(probe.runs, 0);
}

// Answers that arrive after what they were meant for is gone.
class LateAnswers : public Interstitial {
protected:
    platform::DeliveryMode deliveryMode() const override { return platform::DeliveryMode::Manual; }
};

TEST_F(LateAnswers, AnAnswerToAReplacedLoadIsDroppedAndTheNewerOneHeld) {
    loadSplash();
    sb->ads().setFailLoadsBeforeInit(false);
    // The flag is set by hand because the show checks it, and this test never runs the
    // initialisation.
    hub->AdsSDKInitialized = true;
    lastAdShownAgo(60);
    inter().loadInterestitials();                // load 1
    EXPECT_FALSE(inter().ShowInterestitial({})); // nothing held: load 2
    ASSERT_EQ(loadsOf(AdFormat::Interstitial), 2);
    auto pending = pendingAds("'inter-unit'");
    // The list follows the order of the loads: index 0 is load 1 and index 1 is load 2. The size
    // is asserted first because the indexing below is unchecked.
    ASSERT_EQ(pending.size(), 2u);
    // The newer answer first, then the older one.
    ASSERT_TRUE(sb->deliver(pending[1].id));
    ASSERT_TRUE(sb->deliver(pending[0].id));
    runFrames(1);
    EXPECT_TRUE(
        logs.hasLine(line("Interstitial load answer ignored: a later load has answered already.")));
    ASSERT_TRUE(inter().interstitial);
    EXPECT_TRUE(inter().ShowInterestitial({}));
}

TEST_F(LateAnswers, AnAnswerForADestroyedManagerIsDropped) {
    loadSplash();
    sb->ads().setFailLoadsBeforeInit(false);
    // The initialised flag is still unset here and the load starts all the same; the flag is
    // checked by a show, not by a load.
    inter().loadInterestitials();
    rt->destroy(inter());
    runFrames(1);
    EXPECT_EQ(CSInterestitials::Instance(), nullptr);
    auto pending = pendingAds("'inter-unit'");
    ASSERT_EQ(pending.size(), 1u);
    // The delivery itself succeeds even though the manager is gone, so the code that receives the
    // answer must not count on the manager being alive.
    EXPECT_TRUE(sb->deliver(pending[0].id));
    runFrames(2);
    EXPECT_FALSE(logs.contains("InterHandleAdLoaded"));
}

} // namespace
} // namespace adstest
