// Rewarded videos: watched, skipped, nothing held, held but not ready, and a reward that must
// not carry over from one video to the next.
#include "tests/services/ads/AdsFixture.h"

namespace adstest {
namespace {

// Each test sets how the viewer or the client behaves, asks for a video with a completion and a
// failure action, and checks which ran and how many loads started. A video's close is judged in a
// frame step, not inside the close event, so frames must run before an action can be expected. A
// reward counts only if it has arrived by then, and it must not survive into the next video. The
// last fixture delivers answers by hand to place a reward after that step.
class RewardedVideo : public AdsFixture {
protected:
    CSRewardedVideo& video() { return *CSRewardedVideo::Instance(); }
    // The setting also applies to a video that is already held, so tests can call this after
    // start-up and just before the show.
    void viewer(platform::Viewer v) {
        sb->ads().updateSettings(AdFormat::Rewarded, [v](auto& s) { s.viewer = v; });
    }
};

TEST_F(RewardedVideo, WatchedToTheEndRunsTheCompletionOnceAndHoldsBackInterstitials) {
    startAds();
    ASSERT_TRUE(hub->isRewardedVideoAvailable());
    ActionProbe done, failed;
    long calledIn = frame;
    video().showRewardedVideoAds(action(done), action(failed));
    runSeconds(6);
    expectRanOnceLater(done, calledIn);
    EXPECT_EQ(failed.runs, 0);
    EXPECT_FALSE(static_cast<bool>(hub->AdShowingAtTheMoment));
    EXPECT_EQ(eventCount("RewardedVideoShown"), 1);
    // The close time holds back the next interstitial.
    EXPECT_FALSE(CSInterestitials::Instance()->ShowInterestitial({}));
    // The last-ad time on the hub is shared between the formats. The log line tells this refusal
    // from one for lack of an interstitial.
    EXPECT_TRUE(logs.hasLine(line("Cannot Show Ads because of time.")));
}

TEST_F(RewardedVideo, SkippedRunsNothingAndLoadsTheNext) {
    startAds();
    viewer(platform::Viewer::Skips);
    int loads = loadsOf(AdFormat::Rewarded);
    ActionProbe done, failed;
    video().showRewardedVideoAds(action(done), action(failed));
    runSeconds(4);
    // A skipped video runs neither action. The failure action is not a "not completed" action,
    // unlike the second one of rewarded interstitials.
    EXPECT_EQ(done.runs + failed.runs, 0);
    EXPECT_TRUE(logs.hasLine(line("Rewarded Video Ad is not completed or callback is Null.")));
    EXPECT_EQ(loadsOf(AdFormat::Rewarded), loads + 1);
}

TEST_F(RewardedVideo, ARewardDoesNotCarryOverToASkippedVideo) {
    startAds();
    // Watched to the end, but nobody asked for the reward.
    video().showRewardedVideoAds({}, {});
    runSeconds(7);
    viewer(platform::Viewer::Skips);
    ActionProbe done;
    // If the unclaimed reward of the first video were still marked as earned, this skip would run
    // the completion.
    video().showRewardedVideoAds(action(done), {});
    runSeconds(4);
    EXPECT_EQ(done.runs, 0) << "a skipped video must not pay the reward of the one before";
}

TEST_F(RewardedVideo, NothingHeldRunsNothingAndLoadsOnce) {
    loadSplash();
    sb->ads().updateSettings(AdFormat::Rewarded, [](auto& s) { s.fill = false; });
    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    runSeconds(3);
    EXPECT_EQ(eventCount("SDK_RewardedVideoFailedtoLoad"), 1);
    ASSERT_FALSE(video().rewardedVideoAd);
    sb->ads().updateSettings(AdFormat::Rewarded, [](auto& s) { s.fill = true; });
    // The count is taken after the failed start-up load, so the comparison below covers only what
    // the two shows started.
    int loads = loadsOf(AdFormat::Rewarded);
    ActionProbe done, failed;
    video().showRewardedVideoAds(action(done), action(failed));
    video().showRewardedVideoAds(action(done), action(failed)); // the load is already out
    runSeconds(1);
    // With nothing held even the failure action stays silent. It runs only when a video is held
    // but not ready.
    EXPECT_EQ(done.runs + failed.runs, 0);
    EXPECT_TRUE(logs.hasLine(line("Rewarded Ad is Null or SDK Not Initialized, Returning.")));
    // One failed load does not leave rewarded videos unavailable for the rest of the run.
    EXPECT_EQ(loadsOf(AdFormat::Rewarded), loads + 1);
    EXPECT_TRUE(hub->isRewardedVideoAvailable());
}

class HeldButNotReady : public RewardedVideo, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldButNotReady, RunsTheFailureActionInTheNextFrameStepAndLoads) {
    startAds();
    ASSERT_TRUE(video().rewardedVideoAd);
    sb->ads().updateSettings(AdFormat::Rewarded, [](auto& s) { s.readyToShow = false; });
    bool withFailure = GetParam();
    int loads = loadsOf(AdFormat::Rewarded);
    ActionProbe done, failed;
    long calledIn = frame;
    // The nullptr stands for an empty action, which the manager must accept without trying to run
    // it.
    video().showRewardedVideoAds(action(done), withFailure ? action(failed) : nullptr);
    EXPECT_EQ(failed.runs, 0) << "never inside the call";
    runFrames(1);
    EXPECT_EQ(done.runs, 0);
    if (withFailure) {
        expectRanOnceLater(failed, calledIn);
    } else {
        EXPECT_EQ(failed.runs, 0);
    }
    EXPECT_EQ(loadsOf(AdFormat::Rewarded), loads + 1);
    // A further second would reveal a second run of the failure action, for instance when the new
    // load answers.
    runSeconds(1);
    EXPECT_EQ(failed.runs, withFailure ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FailureAction, HeldButNotReady, ::testing::Bool());

TEST_F(RewardedVideo, RefusedBeforeInitialisation) {
    loadSplash();
    ActionProbe done, failed;
    video().showRewardedVideoAds(action(done), action(failed));
    runFrames(2);
    EXPECT_EQ(done.runs + failed.runs, 0);
    EXPECT_TRUE(
        logs.hasLine(line("SDK is not Initialized. Make sure you have called init function.")));
}

TEST_F(RewardedVideo, ARewardJustAfterTheCloseStillCountsBeforeTheFrameStep) {
    startAds();
    // The client sends the close first and the reward after it. Judging the close inside its event
    // would lose this reward; waiting for the frame step leaves room for it.
    sb->ads().updateSettings(AdFormat::Rewarded,
                             [](auto& s) { s.faults.rewardAfterClosed = true; });
    ActionProbe done;
    video().showRewardedVideoAds(action(done), {});
    runSeconds(6);
    EXPECT_EQ(done.runs, 1);
}

// A reward that arrives after the frame step has already judged the close pays nothing.
class LateReward : public RewardedVideo {
protected:
    // Manual delivery lets the test run a frame between the close and the reward.
    platform::DeliveryMode deliveryMode() const override { return platform::DeliveryMode::Manual; }
};

TEST_F(LateReward, IsIgnored) {
    loadSplash();
    sb->ads().setFailLoadsBeforeInit(false);
    sb->ads().updateSettings(AdFormat::Rewarded,
                             [](auto& s) { s.faults.rewardAfterClosed = true; });
    // The flag is set by hand, since the show refuses without it and no initialisation runs here.
    hub->AdsSDKInitialized = true;
    video().loadRewardedVideoAds();
    ASSERT_TRUE(sb->deliver(pendingAds("'rewarded-unit'").at(0).id));
    runFrames(1);
    ActionProbe done;
    video().showRewardedVideoAds(action(done), {});
    // Deliver everything up to and including the close, then let a frame step judge it.
    for (auto& p : pendingAds("'rewarded-unit'")) {
        // The reward is left waiting while the rest is delivered. The loop walks the list as it
        // stood at the start, so answers added during delivery are not handed over.
        if (p.what.find("reward earned") != std::string::npos) continue;
        ASSERT_TRUE(sb->deliver(p.id));
    }
    // This step finds a close without a reward and settles the video as skipped. From here on the
    // result is final, and the reward delivered below must not change it.
    runFrames(1);
    EXPECT_TRUE(logs.hasLine(line("Rewarded Video Ad is not completed or callback is Null.")));
    for (auto& p : pendingAds("reward earned"))
        ASSERT_TRUE(sb->deliver(p.id));
    runFrames(2);
    EXPECT_EQ(done.runs, 0);
}

} // namespace
} // namespace adstest
