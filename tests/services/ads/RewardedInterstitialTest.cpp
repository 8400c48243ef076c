// Rewarded interstitials: which of the caller's three actions runs in each situation.
#include "tests/services/ads/AdsFixture.h"

namespace adstest {
namespace {

// A table test puts the client into one situation per row, asks for a show with three probe
// actions, and checks which of them ran, whether the call started a load, and that the showing
// flag is down. What affects loading is set before start-up, and what affects the show is set
// after it, on the ad already held. No row runs more than one action, and none runs inside the
// call. The single tests after the table make shows one after another, to check that a reward or a
// spent ad does not affect the next.
enum class Situation {
    Earned,
    Dismissed,
    NotInitialised,
    SwitchedOff,
    NothingHeld,
    NotReady,
    FailsToPresent
};

struct Case {
    const char* name;
    Situation situation;
    // A row with three zeros is a situation in which the caller hears nothing, so callers must not
    // wait for one of the actions to run.
    int completed, notCompleted, failed; // expected runs
    bool loadStarts;                     // a new load starts because of the show
};

class RewardedInterstitialTable : public AdsFixture, public ::testing::WithParamInterface<Case> {
protected:
    CSRewardedInterestitial& ri() { return *CSRewardedInterestitial::Instance(); }
};

TEST_P(RewardedInterstitialTable, RunsTheRightAction) {
    const Case& c = GetParam();
    auto setSettings = [this](auto change) {
        sb->ads().updateSettings(AdFormat::RewardedInterstitial, change);
    };
    switch (c.situation) {
    case Situation::NotInitialised:
        loadSplash();
        break;
    case Situation::SwitchedOff:
        startAds([](CSUtility& h) { h.EnableRewardedInterestitial = false; });
        break;
    // Filling is off only while start-up loads, which leaves the slot empty. It is back on before
    // the show, so that the load started by the show can succeed.
    case Situation::NothingHeld:
        setSettings([](auto& s) { s.fill = false; });
        startAds();
        setSettings([](auto& s) { s.fill = true; });
        break;
    default:
        startAds();
        break;
    }
    // These changes come after start-up and act on the ad already held: the load has succeeded and
    // only the show behaves differently.
    if (c.situation == Situation::Dismissed)
        setSettings([](auto& s) { s.viewer = platform::Viewer::Skips; });
    if (c.situation == Situation::NotReady) setSettings([](auto& s) { s.readyToShow = false; });
    if (c.situation == Situation::FailsToPresent)
        setSettings([](auto& s) {
            s.showError = platform::AdError{platform::AdErrorCode::InternalError, "no screen"};
        });

    int loads = loadsOf(AdFormat::RewardedInterstitial);
    ActionProbe completed, notCompleted, failed;
    long calledIn = frame;
    ri().showRewardedIntertitial(action(completed), action(notCompleted), action(failed));
    EXPECT_EQ(completed.runs + notCompleted.runs + failed.runs, 0) << "never inside the call";
    // Loads that answer the show, not the reload after a dismissal.
    int loadsAfterShow = loadsOf(AdFormat::RewardedInterstitial);
    runSeconds(7);

    EXPECT_EQ(completed.runs, c.completed);
    EXPECT_EQ(notCompleted.runs, c.notCompleted);
    EXPECT_EQ(failed.runs, c.failed);
    // The frame check applies only to actions that ran; those that did not are already covered by
    // the counts.
    for (const ActionProbe* p : {&completed, &notCompleted, &failed}) {
        if (p->runs) expectRanOnceLater(*p, calledIn);
    }
    EXPECT_EQ(loadsAfterShow > loads, c.loadStarts);
    EXPECT_FALSE(static_cast<bool>(hub->AdShowingAtTheMoment));

    // The two refusals treat the actions differently. Before initialisation they are not stored,
    // while with the format switched off they are stored but not run, so the initialisation check
    // must stay ahead of the storing.
    if (c.situation == Situation::NotInitialised) {
        EXPECT_FALSE(ri().rewardedInterCompletedCallBack) << "nothing is stored";
    }
    if (c.situation == Situation::SwitchedOff) {
        EXPECT_TRUE(ri().rewardedInterCompletedCallBack);
        EXPECT_TRUE(ri().rewardedInterNotCompletedCallBack);
    }
}

// The failed action answers a show that could not be started, as in NothingHeld and NotReady, and
// both of these also start a load. In FailsToPresent the client reports the error after the show
// was requested, and no action runs.
INSTANTIATE_TEST_SUITE_P(
    Situations, RewardedInterstitialTable,
    ::testing::Values(Case{"Earned", Situation::Earned, 1, 0, 0, false},
                      Case{"Dismissed", Situation::Dismissed, 0, 1, 0, false},
                      Case{"NotInitialised", Situation::NotInitialised, 0, 0, 0, false},
                      Case{"SwitchedOff", Situation::SwitchedOff, 0, 0, 0, false},
                      Case{"NothingHeld", Situation::NothingHeld, 0, 0, 1, true},
                      // Showing an ad the client will not show would end in nothing at all.
                      Case{"NotReady", Situation::NotReady, 0, 0, 1, true},
                      Case{"FailsToPresent", Situation::FailsToPresent, 0, 0, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Tests on the parameterised fixture must be TEST_P, so the single tests use this one without a
// parameter.
class RewardedInterstitial : public AdsFixture {
protected:
    CSRewardedInterestitial& ri() { return *CSRewardedInterestitial::Instance(); }
};

TEST_F(RewardedInterstitial, DismissedWithEmptyActionsOnlyLogs) {
    startAds();
    sb->ads().updateSettings(AdFormat::RewardedInterstitial,
                             [](auto& s) { s.viewer = platform::Viewer::Skips; });
    ActionProbe completed;
    // The viewer skips, so the action that would be due is the empty second one. It must be passed
    // over and logged, not called.
    ri().showRewardedIntertitial(action(completed), {}, {});
    runSeconds(4);
    EXPECT_EQ(completed.runs, 0);
    EXPECT_TRUE(logs.hasLine(line("Rewarded Inter Ad is not completed or callback is Null.")));
}

TEST_F(RewardedInterstitial, ARewardDoesNotCarryOverToADismissedOne) {
    startAds();
    ri().showRewardedIntertitial({}, {}, {}); // watched, nobody asked for the reward
    runSeconds(7);
    sb->ads().updateSettings(AdFormat::RewardedInterstitial,
                             [](auto& s) { s.viewer = platform::Viewer::Skips; });
    ActionProbe completed, notCompleted;
    // If the earned mark of the first ad were still set, this dismissal would count as completed.
    // The show is also accepted only seconds after the first, so the 30-second rule for
    // interstitials does not apply here.
    ri().showRewardedIntertitial(action(completed), action(notCompleted), {});
    runSeconds(4);
    EXPECT_EQ(completed.runs, 0);
    EXPECT_EQ(notCompleted.runs, 1);
}

TEST_F(RewardedInterstitial, AFailedReloadAfterADismissalDoesNotLeaveItStuck) {
    startAds();
    ri().showRewardedIntertitial({}, {}, {});
    // The error is set while the ad is on screen, so it strikes the reload after the dismissal and
    // not the show in progress.
    sb->ads().updateSettings(AdFormat::RewardedInterstitial, [](auto& s) {
        s.loadError = platform::AdError{platform::AdErrorCode::NetworkError, "offline"};
    });
    runSeconds(7);
    EXPECT_TRUE(logs.hasLine(line("Error in Loading adLoadCallback: offline")));
    sb->ads().updateSettings(AdFormat::RewardedInterstitial, [](auto& s) { s.loadError.reset(); });
    // The spent ad is still held; a show must reload rather than show it again.
    ActionProbe failed;
    ri().showRewardedIntertitial({}, {}, action(failed));
    runSeconds(1);
    // The call reports failure and starts a load at the same time. That load now succeeds, which
    // is why an ad is available a second later.
    EXPECT_EQ(failed.runs, 1);
    EXPECT_TRUE(hub->isRewardedInterestitialAvailble());
}

} // namespace
} // namespace adstest
