// Banner views of the sandbox network: sizes, load answers, visibility, clicks and destroying.
#include "engine/log/Log.h"
#include "tests/platform/sandbox/ads/AdsTestFixture.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using test::AdsTest;
using ::testing::ElementsAre;

// Checks banner sizes and the life of a banner view on the sandbox network, from its load answer
// to its destruction. recordingEvents turns the view's callbacks into texts in the fixture's
// recorder, so a test advances simulated time and compares one ordered list. Events must be set
// before the load whose answer is to be recorded.
TEST(AdSize, NamedSizesAndTheAnchoredAdaptiveSize) {
    EXPECT_EQ(AdSize::standard(), (AdSize{AdSize::Kind::Standard, 320, 50}));
    EXPECT_EQ(AdSize::mediumRectangle(), (AdSize{AdSize::Kind::MediumRectangle, 300, 250}));
    struct Case {
        int screenWidth, width, height;
    };
    // The expected heights fit 50/320 of the width, kept between 50 and 90: 412 gives 64.375, so
    // 64; 800 would give 125 and stays at 90; 200 would give 31.25 and stays at 50. A width of 0
    // is answered with the 320 by 50 size.
    for (Case c : {Case{320, 320, 50}, Case{412, 412, 64}, Case{800, 800, 90}, Case{200, 200, 50},
                   Case{0, 320, 50}}) {
        AdSize size = AdSize::anchoredAdaptive(c.screenWidth);
        EXPECT_EQ(size.kind, AdSize::Kind::AnchoredAdaptive);
        EXPECT_EQ(size.width, c.width) << c.screenWidth;
        EXPECT_EQ(size.height, c.height) << c.screenWidth;
    }
}

// The callbacks hold a reference to rec, so the recorder must outlive any view that can still send
// events.
BannerEvents recordingEvents(test::Recorder& rec) {
    BannerEvents e;
    e.onLoaded = rec.note("loaded");
    e.onFailedToLoad = [&rec](const AdError& error) {
        rec.add(std::string("failed:") + toString(error.code) + " " + error.message);
    };
    e.onOpened = rec.note("opened");
    e.onClosed = rec.note("closed");
    // Writes the micros without the currency, so the tests here expect "paid:1500" and not
    // "paid:1500 USD".
    e.onPaid = [&rec](const AdValue& v) { rec.add("paid:" + std::to_string(v.valueMicros)); };
    return e;
}

TEST_F(AdsTest, BannerLoadsThenCanBeHiddenShownAndDestroyed) {
    initialise();
    ads.updateSettings(AdFormat::Banner, [](AdFormatSettings& s) { s.loadLatency = 1; });
    auto view = ads.createBanner("banner-1", AdSize::anchoredAdaptive(412), AdPosition::Top);
    view->setEvents(recordingEvents(rec));
    view->load({});
    // Stops 0.1 s short of the latency of 1 s; the next step of 0.1 s reaches it and brings loaded
    // and paid together.
    sandboxes.advance(0.9);
    EXPECT_TRUE(rec.items().empty());
    sandboxes.advance(0.1);
    EXPECT_THAT(rec.names(), ElementsAre("loaded", "paid:1500"));
    EXPECT_TRUE(rec.allOn(sandboxes.scheduler().workerThreadId()));

    auto live = ads.banners();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].unitId, "banner-1");
    EXPECT_EQ(live[0].size, AdSize::anchoredAdaptive(412));
    EXPECT_EQ(live[0].position, AdPosition::Top);
    EXPECT_TRUE(live[0].loaded);
    EXPECT_TRUE(live[0].visible);

    view->hide();
    EXPECT_FALSE(ads.banners()[0].visible);
    view->show();
    EXPECT_TRUE(view->isVisible());
    view->destroy();
    EXPECT_TRUE(ads.banners().empty());

    // The load history keeps its entry after the view is destroyed, unlike the list of live
    // banners.
    ASSERT_EQ(ads.loads().size(), 1u);
    EXPECT_EQ(ads.loads()[0].format, AdFormat::Banner);
    EXPECT_EQ(ads.loads()[0].position, AdPosition::Top);
}

TEST_F(AdsTest, BannerLoadFailures) {
    auto early = ads.createBanner("b", AdSize::standard(), AdPosition::Bottom);
    early->setEvents(recordingEvents(rec));
    early->load({});
    // Lets the first answer arrive before the network is initialised, so that load fails with
    // NotInitialized and the second one can fail for a different reason.
    sandboxes.advance(1);
    initialise();
    ads.updateSettings(AdFormat::Banner, [](AdFormatSettings& s) { s.fill = false; });
    early->load({});
    sandboxes.advance(1);
    EXPECT_THAT(rec.names(),
                ElementsAre("failed:NotInitialized The ad network is not initialised yet.",
                            "failed:NoFill No fill."));
    // A failed load leaves the view in the list of banners, just not marked as loaded.
    EXPECT_FALSE(ads.banners()[0].loaded);
}

TEST_F(AdsTest, ClickedBannerOpensAndClosesItsPage) {
    initialise();
    ads.updateSettings(AdFormat::Banner, [](AdFormatSettings& s) {
        s.clicks = true;
        s.paid = false;
        s.clickAfterSeconds = 1;
        s.watchSeconds = 2;
    });
    auto view = ads.createBanner("b", AdSize::mediumRectangle(), AdPosition::BottomRight);
    view->setEvents(recordingEvents(rec));
    view->load({});
    // Covers the load and then the 1 s until the click. The page closes watchSeconds later, which
    // the next advance of 2 s reaches.
    sandboxes.advance(0.5 + 1);
    EXPECT_THAT(rec.names(), ElementsAre("loaded", "opened"));
    sandboxes.advance(2);
    EXPECT_THAT(rec.names(), ElementsAre("loaded", "opened", "closed"));
}

TEST_F(AdsTest, DestroyedOrReleasedBannersGetNoMoreEvents) {
    engine::LogCapture log;
    initialise();
    auto destroyed = ads.createBanner("gone", AdSize::standard(), AdPosition::Top);
    destroyed->setEvents(recordingEvents(rec));
    destroyed->load({});
    destroyed->destroy();
    auto released = ads.createBanner("released", AdSize::standard(), AdPosition::Top);
    released->setEvents(recordingEvents(rec));
    released->load({});
    // Letting go of the last reference must silence the view just as destroy does for the other
    // one.
    released.reset();
    sandboxes.advance(5);
    EXPECT_TRUE(rec.items().empty());
    EXPECT_TRUE(log.contains("dropped ads answer 'banner 'gone' loaded'"));
    EXPECT_TRUE(log.contains("dropped ads answer 'banner 'released' loaded'"));
    EXPECT_TRUE(ads.banners().empty());

    // The pointer is still valid after destroy, but a new load on it ends in a log message.
    destroyed->load({});
    EXPECT_TRUE(log.contains("which was destroyed; create a new banner view instead"));
}

} // namespace
} // namespace platform
