// Paid events send the first-day impression event of their format on the first-launch day only.
#include "tests/services/ads/AdsFixture.h"

namespace adstest {
namespace {

// Shows one advertisement of a given format and counts the first-day event that its payment should
// produce. Every format runs twice, once with the hub's first-day flag on and once with it off,
// expecting one event and none. The flag is set after start-up and before the show, so the value
// in force is the test's own. The last test checks the log line of a paid interstitial instead.
enum class Format { Interstitial, Rewarded, RewardedInterstitial, SmallBanner, BigBanner, AppOpen };

struct Case {
    // Becomes part of the test name, so it may hold only letters, digits and underscores.
    const char* name;
    Format format;
    const char* event;
};

class FirstDayImpressions : public AdsFixture,
                            public ::testing::WithParamInterface<std::tuple<Case, bool>> {
protected:
    void showOnce(Format f) {
        // Puts a full minute between this show and the last advertisement, so the gap between
        // full-screen advertisements does not hold it back.
        lastAdShownAgo(60);
        switch (f) {
        case Format::Interstitial:
            CSInterestitials::Instance()->ShowInterestitial({});
            break;
        case Format::Rewarded:
            CSRewardedVideo::Instance()->showRewardedVideoAds({}, {});
            break;
        case Format::RewardedInterstitial:
            CSRewardedInterestitial::Instance()->showRewardedIntertitial({}, {}, {});
            break;
        case Format::SmallBanner:
            CSBanners::Instance()->ShowBanner(AdSize::standard(), AdPosition::Top, false);
            break;
        case Format::BigBanner:
            CSBanners::Instance()->showBigBanner(AdPosition::BottomLeft);
            break;
        case Format::AppOpen:
            CSOpenAds::Instance()->openAdIsShownOnceOnStart = true;
            // This format is loaded explicitly and given a second to be answered, because
            // showOpenAds needs an advertisement that is ready.
            CSOpenAds::Instance()->LoadOpenAds();
            runSeconds(1);
            CSOpenAds::Instance()->showOpenAds();
            break;
        }
        // Leaves time for the advertisement to open, be watched and report its payment before
        // events are counted.
        runSeconds(7);
    }
};

TEST_P(FirstDayImpressions, AreSentOnlyOnTheFirstDay) {
    auto [c, day0] = GetParam();
    startAds();
    // Without analytics no event could be sent, and the later-day cases would pass for the wrong
    // reason.
    ASSERT_TRUE(CSFirebase::Instance()->canUseFirebase()) << "analytics must be ready";
    hub->isDay0 = day0;
    showOnce(c.format);
    EXPECT_EQ(eventCount(c.event), day0 ? 1 : 0) << c.event;
}

// Six formats combined with both flag values give twelve tests, named like Rewarded_Day0 and
// Rewarded_LaterDay.
INSTANTIATE_TEST_SUITE_P(
    Formats, FirstDayImpressions,
    ::testing::Combine(::testing::Values(Case{"Interstitial", Format::Interstitial, "D0_Inter_Imp"},
                                         Case{"Rewarded", Format::Rewarded, "D0_Rewarded_Imp"},
                                         Case{"RewardedInterstitial", Format::RewardedInterstitial,
                                              "D0_RewardInter_Imp"},
                                         Case{"SmallBanner", Format::SmallBanner, "D0_Banner_Imp"},
                                         Case{"BigBanner", Format::BigBanner, "D0_BigBanner_Imp"},
                                         Case{"AppOpen", Format::AppOpen, "D0_OpenAd_Imp"}),
                       ::testing::Bool()),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) +
               (std::get<1>(p.param) ? "_Day0" : "_LaterDay");
    });

// Uses the plain fixture with default sandbox settings, so the amount comes from the sandbox and
// not from this test.
TEST_F(AdsFixture, PaidLinesCarryTheCurrencyAndTheValue) {
    startAds();
    lastAdShownAgo(60);
    CSInterestitials::Instance()->ShowInterestitial({});
    runSeconds(1);
    EXPECT_TRUE(
        logs.hasLine(line("InterHandleAdOnAdPaid event received (currency: USD, value: 1500")));
}

} // namespace
} // namespace adstest
