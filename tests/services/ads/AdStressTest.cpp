// Many random show, load, hide and focus calls while the sandbox answers on its worker thread
// at the same time (background delivery), with faulty answers switched on and off. Run under
// ThreadSanitizer: no report, and every caller action runs at most once, on the main thread, in
// a later frame; a clean round at the end runs each manager's action exactly once.
#include "tests/services/ads/AdsFixture.h"

#include <deque>
#include <random>

namespace adstest {
namespace {

// Drives the hub and the ad managers with random calls on the main thread while a worker delivers
// the answers. Each action handed over is recorded with its own probe and the frame of the call,
// and the probes are judged only after the random round has been calmed and given time to finish.
// A second round then shows three full-screen formats one after the other with default behaviour
// and expects exact counts. The random generator is shared by all the draws, so adding or moving
// one changes the sequence that follows.
struct Call {
    ActionProbe probe;
    long calledIn = 0;
};

class AdStress : public AdsFixture {
protected:
    // AdsFixture::SetUp asks for this after the sandboxes are installed, so the worker delivers
    // from the first load on.
    platform::DeliveryMode deliveryMode() const override {
        return platform::DeliveryMode::Background;
    }

    std::function<void()> track() {
        calls.push_back(Call{});
        calls.back().calledIn = frame;
        // The action keeps a reference to the probe inside the stored element, so that element
        // must never move. A deque leaves existing elements in place on push_back; a vector would
        // not.
        return action(calls.back().probe);
    }
    // Hands over an empty function about half the time, so calls without an action are covered as
    // well.
    std::function<void()> maybeTrack() { return coin(rng) ? track() : nullptr; }

    void randomSettings() {
        static const AdFormat formats[] = {AdFormat::Banner, AdFormat::Interstitial,
                                           AdFormat::Rewarded, AdFormat::RewardedInterstitial,
                                           AdFormat::AppOpen};
        AdFormat f = formats[std::uniform_int_distribution<int>(0, 4)(rng)];
        std::uniform_real_distribution<double> seconds(0.0, 0.6);
        // True one time in six, so each fault or refusal is uncommon but several can fall
        // together.
        auto bit = [this] { return std::uniform_int_distribution<int>(0, 5)(rng) == 0; };
        sb->ads().updateSettings(f, [&](platform::AdFormatSettings& s) {
            s.fill = !bit();
            s.readyToShow = !bit();
            s.loadLatency = seconds(rng);
            // Dividing narrows the range: show latency stays below 0.15 s, while loads take up to
            // 0.6 s.
            s.showLatency = seconds(rng) / 4;
            s.watchSeconds = seconds(rng);
            s.skipAfterSeconds = seconds(rng) / 2;
            s.viewer = coin(rng) ? platform::Viewer::WatchesToEnd : platform::Viewer::Skips;
            s.clicks = coin(rng);
            s.clickAfterSeconds = seconds(rng) / 2;
            // Settings persist between draws, so an earlier error has to be cleared before
            // deciding whether to set a new one.
            s.loadError.reset();
            if (bit()) s.loadError = platform::AdError{platform::AdErrorCode::NetworkError, "net"};
            s.showError.reset();
            if (bit()) s.showError = platform::AdError{platform::AdErrorCode::InternalError, "x"};
            s.faults.loadAnsweredTwice = bit();
            s.faults.emptyLoadAnswer = bit();
            s.faults.openedTwice = bit();
            s.faults.closedTwice = bit();
            s.faults.closedBeforeOpened = bit();
            s.faults.rewardTwice = bit();
            s.faults.rewardAfterClosed = bit();
            s.faults.paidTwice = bit();
        });
    }

    void randomCall() {
        // Shows are drawn more often than the rest: they make the interesting sequences.
        int pick = std::uniform_int_distribution<int>(0, 19)(rng);
        // Folds 14 to 19 onto the three shows: 15 and 18 give 0, 16 and 19 give 1, 14 and 17 give
        // 2. Each show is therefore drawn 3 times in 20, every other case once.
        if (pick >= 14) pick = pick % 3;
        switch (pick) {
        case 0:
            // Only half of these calls move the last-shown time, so shows are tried both after a
            // fresh gap and soon after another advertisement.
            if (coin(rng)) lastAdShownAgo(std::uniform_real_distribution<double>(0, 60)(rng));
            hub->ShowInterestitial(maybeTrack());
            break;
        case 1:
            hub->showRewardedVideoAds(track(), maybeTrack());
            break;
        case 2:
            hub->showRewardedIntertitial(maybeTrack(), maybeTrack(), maybeTrack());
            break;
        case 3:
            hub->ShowBanner(AdSize::standard(), AdPosition::Top, coin(rng));
            break;
        case 4:
            hub->hideBanner();
            break;
        case 5:
            hub->showBigBanner(AdPosition::BottomRight);
            break;
        case 6:
            hub->hideBigBanner();
            break;
        case 7:
            CSInterestitials::Instance()->loadInterestitials();
            break;
        case 8:
            CSRewardedVideo::Instance()->loadRewardedVideoAds();
            break;
        case 9:
            CSRewardedInterestitial::Instance()->loadRewardedInterestitial();
            break;
        case 10:
            CSOpenAds::Instance()->LoadOpenAds();
            break;
        case 11:
            lastAdShownAgo(std::uniform_real_distribution<double>(0, 60)(rng));
            hub->onApplicationFocus(true);
            break;
        case 12:
            CSOpenAds::Instance()->showOpenAds();
            break;
        case 13:
            randomSettings();
            break;
        }
    }

    void calmSettings() {
        sb->ads().updateAllSettings([](platform::AdFormatSettings& s) {
            // Assigning a default object first wipes every fault, error and refusal the random
            // draws left behind.
            s = platform::AdFormatSettings{};
            s.loadLatency = 0.1;
            s.watchSeconds = 0.5;
        });
    }

    // A fixed seed repeats the same draws; the timing of the worker can still differ between runs.
    std::mt19937 rng{20261223};
    std::bernoulli_distribution coin{0.5};
    std::deque<Call> calls;
};

TEST_F(AdStress, RandomCallsAndFaultyAnswersOnTheWorker) {
    startAds();
    CSOpenAds::Instance()->openAdIsShownOnceOnStart = true; // stay on the splash scene
    for (int f = 0; f < 6000; ++f) {
        // One frame in four makes a call, about 1500 over the 6000 frames.
        if (std::uniform_int_distribution<int>(0, 3)(rng) == 0) randomCall();
        // Does not wait for the worker, unlike runSettled, so frames and deliveries really
        // overlap.
        runFrames(1);
    }
    calmSettings();
    runSettled(10);

    int ran = 0;
    for (const Call& c : calls) {
        // Zero runs is allowed here, since a show may be refused or fail; a second run is not.
        EXPECT_LE(c.probe.runs, 1);
        // A probe that never ran still holds frame -1 and no thread, so the checks below would
        // fail for it.
        if (c.probe.runs == 0) continue;
        ++ran;
        EXPECT_EQ(c.probe.thread, mainThread);
        EXPECT_GT(c.probe.frame, c.calledIn);
    }
    EXPECT_GT(ran, 0) << "the random round should have run some actions";
    EXPECT_FALSE(static_cast<bool>(hub->AdShowingAtTheMoment));

    // A clean round: each manager's action runs exactly once.
    lastAdShownAgo(60);
    ActionProbe closed, rewarded, rewardedInter;
    if (!hub->ShowInterestitial(action(closed))) {
        runSettled(1); // the refusal started a load; the action stays stored
        lastAdShownAgo(60);
        // Passes no action of its own; the count below expects the one stored by the refused call
        // to run.
        ASSERT_TRUE(hub->ShowInterestitial({}));
    }
    runSettled(2);
    EXPECT_EQ(closed.runs, 1);
    runSettled(1);
    // The random round may have ended with no advertisement loaded. With a calm load latency of
    // 0.1 s, one second is enough to get one.
    if (!hub->isRewardedVideoAvailable()) {
        CSRewardedVideo::Instance()->loadRewardedVideoAds();
        runSettled(1);
    }
    hub->showRewardedVideoAds(action(rewarded), {});
    runSettled(2);
    EXPECT_EQ(rewarded.runs, 1);
    if (!hub->isRewardedInterestitialAvailble()) {
        CSRewardedInterestitial::Instance()->loadRewardedInterestitial();
        runSettled(1);
    }
    hub->showRewardedIntertitial(action(rewardedInter), {}, {});
    runSettled(2);
    EXPECT_EQ(rewardedInter.runs, 1);
    for (const ActionProbe* p : {&closed, &rewarded, &rewardedInter}) {
        EXPECT_EQ(p->thread, mainThread);
    }
}

} // namespace
} // namespace adstest
