// The service hub opening the game's countdown offer panel: it hands the panel its reward, its
// message and whether declining shows an interstitial, through the panel's registered fields;
// the panel's count then shows the rewarded interstitial and the big banner at the bottom left.
#include "engine/registry/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/RewardedInterPanel.h"
#include "presentation/PresentationTypes.h"
#include "tests/services/ads/AdsFixture.h"

namespace {

using platform::AdFormat;

// Adds the offer panel to the ads fixture and keeps raw pointers to its parts, which are null
// until startWithPanel has run. The hub's opening tests call it first. The test of a panel object
// without the component calls startAds itself and leaves them null.
class OfferThroughHub : public adstest::AdsFixture {
protected:
    // The type registrations run before the base SetUp, so the engine, presentation and game types
    // are known before the fixture builds anything from them.
    void SetUp() override {
        engine::registerEngineTypes(engine::Registry::global());
        registerPresentationTypes(engine::Registry::global());
        registerGameTypes(engine::Registry::global());
        AdsFixture::SetUp();
    }

    /// The hub started with an offer panel under the service object.
    void startWithPanel() {
        startAds();
        panel = &rt->createObject("RewardPanel", &hub->gameObject().transform());
        // Switched off before the component is added, because the count starts when the panel
        // opens, and opening is the hub's job in these tests.
        panel->setActive(false);
        offer = &panel->addComponent<RewardedInterPanel>();
        message = &rt->createObject("Message", &panel->transform()).addComponent<engine::Text>();
        count = &rt->createObject("Count", &panel->transform()).addComponent<engine::Text>();
        offer->RewardMsg = message;
        offer->msg = count;
        hub->RewardPanel = panel;
    }

    int showsOf(AdFormat format) const {
        int n = 0;
        for (auto& s : sb->ads().shows())
            n += s.format == format;
        return n;
    }
    // Position and visibility are both checked, so a big banner that was loaded but hidden, or
    // left in another corner, does not count.
    bool bigBannerAt(platform::AdPosition position) const {
        for (auto& b : sb->ads().banners())
            if (b.unitId == "bigbanner-unit" && b.position == position && b.visible) return true;
        return false;
    }

    engine::GameObject* panel = nullptr;
    RewardedInterPanel* offer = nullptr;
    engine::Text *message = nullptr, *count = nullptr;
};

TEST_F(OfferThroughHub, TheCountEndsInTheRewardedInterstitialWhoseRewardRuns) {
    startWithPanel();
    adstest::ActionProbe reward;
    hub->ShowRewardedInterStitialHandler(action(reward), "Double your coins?", false);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(message->text(), "Double your coins?");
    EXPECT_FALSE(offer->NothankAd);
    EXPECT_EQ(count->text(), "5");
    // The text drops by one each second from 5, so 4.5 s after the opening it reads 1. The next
    // second passes the 5 s mark, where the panel closes and the ad shows.
    runSeconds(4.5);
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(showsOf(AdFormat::RewardedInterstitial), 0);
    runSeconds(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(showsOf(AdFormat::RewardedInterstitial), 1);
    runSeconds(8); // watched to the end
    EXPECT_EQ(reward.runs, 1);
    EXPECT_TRUE(bigBannerAt(platform::AdPosition::BottomLeft));
}

class DeclinedOffer : public OfferThroughHub, public ::testing::WithParamInterface<bool> {};

TEST_P(DeclinedOffer, ShowsAnInterstitialOnlyWhenAskedAndNeverTheReward) {
    bool interstitialOnDecline = GetParam();
    startWithPanel();
    // Puts the last ad 600 s back before the offer opens, so the runs with and without the
    // interstitial start from the same ad timing.
    lastAdShownAgo(600);
    adstest::ActionProbe reward;
    hub->ShowRewardedInterStitialHandler(action(reward), "Free coins?", interstitialOnDecline);
    runSeconds(2.5);
    EXPECT_EQ(count->text(), "3");
    offer->Nothanks();
    EXPECT_FALSE(panel->activeSelf());
    // The count would have ended 5 s after the opening, and this wait reaches 10.5 s. A count that
    // survived the decline would therefore show up as a rewarded interstitial below.
    runSeconds(8);
    EXPECT_EQ(showsOf(AdFormat::Interstitial), interstitialOnDecline ? 1 : 0);
    EXPECT_EQ(showsOf(AdFormat::RewardedInterstitial), 0);
    EXPECT_EQ(reward.runs, 0);
    EXPECT_TRUE(bigBannerAt(platform::AdPosition::BottomLeft));
}

// Bool() runs the test with false and with true, expecting no interstitial and one interstitial
// respectively.
INSTANTIATE_TEST_SUITE_P(NoThanksAd, DeclinedOffer, ::testing::Bool());

TEST_F(OfferThroughHub, APanelObjectWithoutTheOfferPanelIsOneErrorAndNothingOpens) {
    startAds();
    auto& plain = rt->createObject("Plain");
    plain.setActive(false);
    hub->RewardPanel = &plain;
    // Drops what starting the ads logged, so the message found below comes from the call under
    // test.
    logs.clear();
    hub->ShowRewardedInterStitialHandler([] {}, "?", true);
    EXPECT_FALSE(plain.activeSelf());
    EXPECT_TRUE(logs.contains("has no rewarded-interstitial offer panel"));
}

} // namespace
