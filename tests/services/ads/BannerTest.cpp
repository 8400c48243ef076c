// Banners: the request made before initialisation, adaptive and overridden sizes, replacing and
// hiding views, and the big banner beside the small one.
#include "tests/services/ads/AdsFixture.h"

namespace adstest {
namespace {

// Checks which banner views exist in the sandbox after calls to the hub or the banner manager. The
// tests start the services, make their calls, usually let some time pass, and then compare the
// live views with the log lines and the events sent. Several rely on making two calls with no
// frame between them, so the first answer is still outstanding when the second call arrives. Log
// texts and event names are matched as the services write them, spelling included.
class Banners : public AdsFixture {
protected:
    CSBanners& banners() { return *CSBanners::Instance(); }
    std::vector<platform::BannerSnapshot> live() const { return sb->ads().banners(); }
};

TEST_F(Banners, ARequestBeforeInitialisationIsServedAtTheCurrentSizeAndPosition) {
    loadSplash();
    // Adaptive sizing would replace the standard size expected below, so it is switched off before
    // initialisation.
    banners().isBannerAdaptive = false;
    // No frame runs between this call and ShowBanner, so the client cannot be ready yet.
    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    // Asked for at BottomRight before the client is ready: only the fact is kept.
    hub->ShowBanner(AdSize::mediumRectangle(), AdPosition::BottomRight, false);
    EXPECT_TRUE(static_cast<bool>(banners().bannerCalledBeforeInit));
    EXPECT_TRUE(
        logs.hasLine(line("SDK is not Initialized. Make sure you have called init funtion.")));
    EXPECT_TRUE(live().empty());
    runSeconds(3);
    auto views = live();
    ASSERT_EQ(views.size(), 1u);
    // Top and the standard size come from initCSUtility; the BottomRight and medium rectangle of
    // the early ShowBanner call are gone.
    EXPECT_EQ(views[0].position, AdPosition::Top);
    EXPECT_EQ(views[0].size, AdSize::standard());
    EXPECT_EQ(views[0].unitId, "banner-unit");
    EXPECT_FALSE(static_cast<bool>(banners().bannerCalledBeforeInit));
}

// One combination of the manager's adaptive flag and the caller's override, with the size kind
// that must result.
struct SizeCase {
    bool adaptive;
    bool overRide;
    AdSize::Kind expected;
};

class BannerSize : public Banners, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(BannerSize, AdaptiveUnlessOverridden) {
    startAds();
    banners().isBannerAdaptive = GetParam().adaptive;
    // The requested size is always the standard one, so an adaptive result can only come from the
    // manager's own choice.
    banners().ShowBanner(AdSize::standard(), AdPosition::Top, GetParam().overRide);
    auto views = live();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].size.kind, GetParam().expected);
    bool adaptiveUsed = GetParam().expected == AdSize::Kind::AnchoredAdaptive;
    EXPECT_TRUE(logs.hasLine(
        line(adaptiveUsed ? "Showing Adaptive Banner" : "Showing Custom Size Banner")));
    EXPECT_TRUE(logs.hasLine(line(std::string("Banner Size is Adaptive:") +
                                  (GetParam().adaptive ? "True" : "False") +
                                  " Unless it is Overridden: Override Value is " +
                                  (GetParam().overRide ? "True" : "False"))));
}

// Adaptive is used only for true and false: with the override set, the second case falls back to
// the requested standard size, and the third never leaves it.
INSTANTIATE_TEST_SUITE_P(Cases, BannerSize,
                         ::testing::Values(SizeCase{true, false, AdSize::Kind::AnchoredAdaptive},
                                           SizeCase{true, true, AdSize::Kind::Standard},
                                           SizeCase{false, false, AdSize::Kind::Standard}));

TEST_F(Banners, ShowingTwiceKeepsOneSmallBannerAndTheBigOneBesideIt) {
    startAds();
    hub->ShowBanner(AdSize::standard(), AdPosition::Top, false);
    // Follows the first show without a frame between, so the first view is replaced before its
    // load is answered. That is why a single loaded line is expected for two shows.
    hub->ShowBanner(AdSize::standard(), AdPosition::Top, false);
    hub->showBigBanner(AdPosition::BottomRight);
    runSeconds(1);
    auto views = live();
    ASSERT_EQ(views.size(), 2u);
    // The small banner is listed first and the big one second, in the order they were created.
    EXPECT_EQ(views[0].position, AdPosition::Top);
    EXPECT_EQ(views[1].position, AdPosition::BottomRight);
    EXPECT_EQ(views[1].size, AdSize::mediumRectangle());
    EXPECT_EQ(views[1].unitId, "bigbanner-unit");
    EXPECT_EQ(logs.count(line("BannerHandleAdLoaded event received")), 1);
    EXPECT_EQ(logs.count(line("BigBannerHandleAdLoaded event received")), 1);
}

TEST_F(Banners, HidingDestroysTheViewAndDropsItsLateAnswers) {
    startAds();
    hub->ShowBanner(AdSize::standard(), AdPosition::Top, false);
    // Hidden before any frame has run, so the load answer is still to come; the second of running
    // time below gives it the chance to arrive wrongly.
    hub->hideBanner();
    EXPECT_TRUE(logs.hasLine(line("Hiding BannerAds")));
    EXPECT_TRUE(live().empty());
    runSeconds(1);
    EXPECT_FALSE(logs.contains("BannerHandleAdLoaded"));
    EXPECT_TRUE(static_cast<bool>(banners().bannerHideCallSent));

    // Nothing to hide: only the flag.
    logs.clear();
    hub->hideBanner();
    hub->hideBigBanner();
    EXPECT_FALSE(logs.contains("Hiding"));
    EXPECT_TRUE(static_cast<bool>(banners().bigBannerHideCallSent));
}

// Unlike the small banner, an early request is not served later: after three seconds of start-up
// there is still no view. The refusal text also differs from the small banner's by one letter,
// "function" against "funtion".
TEST_F(Banners, BigBannerBeforeInitialisationIsRefusedAndNotRemembered) {
    loadSplash();
    hub->showBigBanner(AdPosition::BottomLeft);
    EXPECT_TRUE(
        logs.hasLine(line("SDK is not Initialized. Make sure you have called init function.")));
    hub->initCSUtility(AdSize::standard(), AdPosition::Top, true);
    runSeconds(3);
    EXPECT_TRUE(live().empty());
}

TEST_F(Banners, ALoadFailureIsLoggedAndSent) {
    startAds();
    // Set after startAds, so start-up runs undisturbed. Small and big banners share the Banner
    // format, so this one error reaches both.
    sb->ads().updateSettings(AdFormat::Banner, [](auto& s) {
        s.loadError = platform::AdError{platform::AdErrorCode::NetworkError, "offline"};
    });
    hub->ShowBanner(AdSize::standard(), AdPosition::Top, true);
    hub->showBigBanner(AdPosition::BottomLeft);
    runSeconds(1);
    EXPECT_TRUE(
        logs.hasLine(line("BannerHandleFailedToReceiveAd event received with message: offline")));
    EXPECT_TRUE(logs.hasLine(
        line("BigBannerHandleFailedToReceiveAd event received with message: offline")));
    // Each banner sends its own event, once per failed load.
    EXPECT_EQ(eventCount("SDK_BannerFailedtoLoad"), 1);
    EXPECT_EQ(eventCount("BigBanerFailedtoLoad"), 1);
}

} // namespace
} // namespace adstest
