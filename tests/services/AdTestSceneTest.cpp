// The ad test scene's buttons: the big banner only with DoubleBannerAds, the custom remote
// defaults hook, and the actions handed to the managers coming back on the main thread.
#include "services/AdCallingSampleScript.h"
#include "tests/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

class AdTestScene : public ServicesFixture {
protected:
    AdCallingSampleScript& loadWithSample(std::function<void(CSUtility&)> configure = {}) {
        loadSplash(std::move(configure), ServiceObject{}, [this](engine::GameObject&) {
            rt->createObject("Sample").addComponent<AdCallingSampleScript>();
        });
        return *rt->findByPath("Sample")->getComponent<AdCallingSampleScript>();
    }
    int bigBanners() {
        int n = 0;
        for (auto& b : sb->ads().banners())
            n += b.size == platform::AdSize::mediumRectangle() &&
                 b.position == platform::AdPosition::BottomRight;
        return n;
    }
};

class BigBannerButton : public AdTestScene, public ::testing::WithParamInterface<bool> {};

TEST_P(BigBannerButton, ShowsOnlyWithDoubleBanners) {
    bool doubleBanners = GetParam();
    auto& sample = loadWithSample([&](CSUtility& h) { h.DoubleBannerAds = doubleBanners; });
    sample.initAds();
    runSeconds(2);
    sample.showBigBanner();
    runSeconds(1);
    EXPECT_EQ(bigBanners(), doubleBanners ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(DoubleBannerAds, BigBannerButton, ::testing::Bool());

TEST_F(AdTestScene, CustomRemoteHookAddsItsKeysWhenTheDefaultsAreBuilt) {
    auto& sample = loadWithSample();
    sample.initAds();
    runSeconds(3);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: customRemote Start"));
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: customRemote End"));
    CSUtility& hub = *CSUtility::Instance();
    EXPECT_EQ(hub.getRemoteLong("Pelmo", 0), 1);
    EXPECT_EQ(hub.getRemoteLong("Pelmo4", 0), 4);
}

TEST_F(AdTestScene, InterstitialClosedActionRunsAfterTheClose) {
    auto& sample = loadWithSample();
    sample.initAds();
    runSeconds(31); // the first interstitial of a run waits for the interval
    sample.showInter();
    runSeconds(6);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: InterAd has been closed....."));
}

// The rewarded video is watched to the end either way; the manager hands over the completion
// action in both cases, and only the action of a scene that is still there logs.
class GoneScene : public AdTestScene, public ::testing::WithParamInterface<bool> {};

TEST_P(GoneScene, ActionsForAGoneSceneAreTakenButDoNothing) {
    bool gone = GetParam();
    auto& sample = loadWithSample();
    sample.initAds();
    runSeconds(31);
    ASSERT_TRUE(CSUtility::Instance()->isRewardedVideoAvailable());
    sample.showRewardedAd();
    if (gone) rt->destroy(sample.gameObject());
    runSeconds(8);
    CSRewardedVideo& rewarded = *CSRewardedVideo::Instance();
    EXPECT_TRUE(
        logs.hasLine("CustomUtilitiesSettings: HandleRewardedVideoAdClosed event received"));
    EXPECT_FALSE(rewarded.rewardedVideoAdCallbackAction) << "the completion action was run";
    EXPECT_FALSE(static_cast<bool>(rewarded.rewardedVideoAdisCompleted));
    EXPECT_FALSE(logs.contains("Rewarded Video Ad is not completed or callback is Null."));
    EXPECT_EQ(logs.hasLine("CustomUtilitiesSettings: Rewarded Video Complete..User Shal be "
                           "rewarded."),
              !gone);
    EXPECT_EQ(rt->findByPath("Sample") == nullptr, gone);
}

INSTANTIATE_TEST_SUITE_P(SceneGone, GoneScene, ::testing::Bool());

} // namespace
} // namespace services::test
