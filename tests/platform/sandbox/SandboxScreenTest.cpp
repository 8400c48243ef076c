// A person at the screen: what the sandboxes show, and how the person's choices decide what
// they answer (on the worker), for full-screen ads, banners, the consent form and the review
// flow; and what happens to whatever waits when the person goes.
#include "engine/log/Log.h"
#include "tests/platform/sandbox/ads/AdsTestFixture.h"

#include <gmock/gmock.h>

namespace platform {
namespace {

using test::AdsTest;
using test::isRewarded;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Puts a person at the screen before each test, with settings that make times and event lists
// exact. Tests show something, advance the clock, read what is on screen, act on it by id, then
// advance again so that the worker can deliver the answers.
class PersonAtScreen : public AdsTest {
protected:
    void SetUp() override {
        initialise();
        sandboxes.setPersonAtScreen(true);
        ads.updateAllSettings([](AdFormatSettings& s) {
            // Paid events would otherwise appear in the exact lists of event names the tests
            // compare.
            s.paid = false;
            // Without latency an ad opens at the moment it is shown, so its watch of 5 s ends 5 s
            // after show().
            s.showLatency = 0;
            s.watchSeconds = 5;
            s.clicks = true;          // a person's clicks replace the configured ones
            s.viewer = Viewer::Skips; // and the person decides, not the viewer
        });
    }
    /// The one ad on screen.
    ScreenAd onlyAd() {
        auto view = sandboxes.screen();
        // This is not an ASSERT, since those need a function returning void. After a failure the
        // empty ScreenAd below avoids indexing an empty list, and the test goes on.
        EXPECT_EQ(view.ads.size(), 1u);
        return view.ads.empty() ? ScreenAd{} : view.ads[0];
    }
};

TEST_F(PersonAtScreen, FullScreenAdsWaitForTheCloseAndRewardOnlyAWatchToTheEnd) {
    struct Case {
        AdFormat format;
        double closeAfter; // seconds after opening
        bool clicks;
        std::vector<std::string> expect;
    };
    // The watch lasts 5 s, so closing after 7 or 5.5 s earns the reward and closing after 2 s does
    // not. The formats without a reward get none however long they stay open, as the 30 s case
    // shows.
    const Case cases[] = {
        {AdFormat::Rewarded, 7, false, {"opened", "impression", "reward:coins", "closed"}},
        {AdFormat::Rewarded, 2, false, {"opened", "impression", "closed"}},
        {AdFormat::RewardedInterstitial,
         5.5,
         true,
         {"opened", "impression", "clicked", "reward:coins", "closed"}},
        {AdFormat::Interstitial, 1, true, {"opened", "impression", "clicked", "closed"}},
        {AdFormat::AppOpen, 30, false, {"opened", "impression", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.format)) + " closed after " +
                     std::to_string(c.closeAfter));
        auto ad = loadNow(c.format);
        ASSERT_TRUE(ad);
        // Drops what the load and the previous case recorded, so that the comparison at the end
        // sees this showing alone.
        rec.clear();
        show(*ad);
        sandboxes.advance(0.5);
        ScreenAd seen = onlyAd();
        EXPECT_EQ(seen.format, c.format);
        EXPECT_EQ(seen.unitId, "unit-1");
        EXPECT_TRUE(seen.byPerson);
        EXPECT_EQ(seen.rewarded, isRewarded(c.format));
        // Half a second of the 5 s watch has passed, which leaves 4.5.
        EXPECT_DOUBLE_EQ(seen.endsAt - sandboxes.now(), 4.5);
        if (c.clicks) {
            EXPECT_TRUE(ads.clickAd(seen.id));
            // The second click is refused before the first has even been delivered. The advance(0)
            // below then lets the worker run the clicked handler.
            EXPECT_FALSE(ads.clickAd(seen.id)) << "one click is answered";
            sandboxes.advance(0);
            EXPECT_TRUE(onlyAd().clicked);
        }
        // Half a second has already gone by, so the ad has been open for exactly closeAfter
        // seconds here.
        sandboxes.advance(c.closeAfter - 0.5);
        EXPECT_EQ(onlyAd().rewardEarned, isRewarded(c.format) && c.closeAfter >= 5)
            << "nothing closes it but the person";
        EXPECT_TRUE(ads.closeAd(seen.id));
        EXPECT_TRUE(sandboxes.screen().ads.empty()) << "off the screen at once";
        EXPECT_FALSE(ads.closeAd(seen.id));
        // The close takes the ad off the screen at once, but its closed event still goes through
        // the scheduler. The further 10 s would bring out a late reward in the case closed after 2
        // s, or a second closed event.
        sandboxes.advance(0);
        sandboxes.advance(10);
        EXPECT_THAT(rec.names(), ElementsAreArray(c.expect));
        EXPECT_TRUE(rec.allOn(sandboxes.scheduler().workerThreadId()));
        EXPECT_EQ(ads.adsOnScreen(), 0);
    }
}

TEST_F(PersonAtScreen, WithoutAPersonTheViewerDecidesAndClicksDoNothing) {
    // Undoes the choice made in SetUp, so the configured viewer, who skips, and the configured
    // clicks apply again.
    sandboxes.setPersonAtScreen(false);
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    sandboxes.advance(1);
    ScreenAd seen = onlyAd();
    EXPECT_FALSE(seen.byPerson);
    EXPECT_DOUBLE_EQ(seen.endsAt, sandboxes.now() + 1) << "the viewer skips after 2 s";
    EXPECT_FALSE(ads.closeAd(seen.id));
    EXPECT_FALSE(ads.clickAd(seen.id));
    sandboxes.advance(1);
    // The click listed here is the configured one, since the call to clickAd was refused.
    EXPECT_THAT(rec.names(), ElementsAre("opened", "impression", "clicked", "closed"));
    EXPECT_TRUE(sandboxes.screen().empty());
}

TEST_F(PersonAtScreen, WhenThePersonGoesWaitingThingsEndAsWithoutOne) {
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    // Past the 5 s of the watch, the reward is earned but the ad stays open, because closing is up
    // to the person.
    sandboxes.advance(6);
    ConsentSettings cs;
    cs.statusAfterUpdate = ConsentStatus::Required;
    cs.formAvailable = true;
    sandboxes.consent().setSettings(cs);
    sandboxes.consent().requestInfoUpdate({}, {});
    sandboxes.advance(1);
    std::shared_ptr<ConsentForm> form;
    // The handler fills form on the worker. It is read here after advance has returned.
    sandboxes.consent().loadForm([&](auto f, auto) { form = f; });
    sandboxes.advance(1);
    ASSERT_TRUE(form);
    bool dismissed = false;
    form->show([&](auto) { dismissed = true; });
    ASSERT_EQ(sandboxes.screen().consentForms.size(), 1u);

    // The ad and the consent form are both waiting at this point. Their endings are queued as
    // answers, so it takes the advance(0) to deliver them.
    sandboxes.setPersonAtScreen(false);
    sandboxes.advance(0);
    EXPECT_THAT(rec.names(), ElementsAre("opened", "impression", "reward:coins", "closed"));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(sandboxes.consent().status(), ConsentStatus::Obtained);
    EXPECT_TRUE(sandboxes.screen().empty());
}

TEST_F(PersonAtScreen, FaultsStillMisbehaveAtThePersonsClose) {
    ads.updateSettings(AdFormat::Rewarded, [](AdFormatSettings& s) {
        s.faults.closedTwice = true;
        s.faults.rewardAfterClosed = true;
    });
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    // At 6 s the reward is earned, but the fault holds it back. The close then yields closed
    // twice, and the reward comes after both.
    sandboxes.advance(6);
    EXPECT_TRUE(ads.closeAd(onlyAd().id));
    sandboxes.advance(0);
    EXPECT_THAT(rec.names(),
                ElementsAre("opened", "impression", "closed", "closed", "reward:coins"));
}

TEST_F(PersonAtScreen, BannersShowWhenLoadedAndVisibleAndTakeThePersonsClick) {
    // The banner has a recorder of its own, so its opened and closed events stay apart from those
    // of the full-screen ads.
    test::Recorder banner{sandboxes.scheduler()};
    auto view = ads.createBanner("banner-1", AdSize::mediumRectangle(), AdPosition::BottomLeft);
    BannerEvents e;
    e.onOpened = banner.note("opened");
    e.onClosed = banner.note("closed");
    view->setEvents(e);
    view->load({});
    EXPECT_TRUE(sandboxes.screen().banners.empty()) << "not loaded yet";
    sandboxes.advance(5);
    EXPECT_TRUE(banner.items().empty()) << "no configured clicks with a person there";
    // This is a copy, so the id in it can still be tried after the banner has been hidden, when
    // the click must be refused.
    auto strips = sandboxes.screen().banners;
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].unitId, "banner-1");
    EXPECT_EQ(strips[0].size, AdSize::mediumRectangle());
    EXPECT_EQ(strips[0].position, AdPosition::BottomLeft);

    EXPECT_TRUE(ads.clickBanner(strips[0].id));
    sandboxes.advance(0);
    EXPECT_THAT(banner.names(), ElementsAre("opened", "closed"));
    EXPECT_TRUE(banner.allOn(sandboxes.scheduler().workerThreadId()));

    view->hide();
    EXPECT_TRUE(sandboxes.screen().banners.empty());
    EXPECT_FALSE(ads.clickBanner(strips[0].id));
    // The banner is made visible again first, so that the empty screen below is the work of
    // destroy() and not of the earlier hide().
    view->show();
    view->destroy();
    EXPECT_TRUE(sandboxes.screen().banners.empty());
}

TEST_F(PersonAtScreen, TheConsentFormWaitsForConsentGivenOrRefused) {
    auto& consent = sandboxes.consent();
    ConsentSettings cs;
    cs.statusAfterUpdate = ConsentStatus::Required;
    cs.formAvailable = true;
    // The wait of 60 s below goes far past this delay, which shows that it does not answer the
    // form while a person is there.
    cs.answerSeconds = 1;
    consent.setSettings(cs);
    // Refusing comes first, so the second round also shows that a later decision replaces the
    // recorded one.
    for (bool given : {false, true}) {
        SCOPED_TRACE(given ? "given" : "refused");
        consent.requestInfoUpdate({}, {});
        sandboxes.advance(1);
        std::shared_ptr<ConsentForm> form;
        consent.loadForm([&](auto f, auto) { form = f; });
        sandboxes.advance(1);
        ASSERT_TRUE(form);
        // The outer optional is empty until the handler has run. The inner one holds the error, so
        // a dismissal without error is a set outer and an empty inner value.
        std::optional<std::optional<ConsentError>> dismissed;
        std::thread::id thread;
        form->show([&](std::optional<ConsentError> e) {
            dismissed = e;
            thread = std::this_thread::get_id();
        });
        sandboxes.advance(60);
        EXPECT_FALSE(dismissed) << "the form waits for the person";
        auto forms = sandboxes.screen().consentForms;
        ASSERT_EQ(forms.size(), 1u);
        EXPECT_TRUE(forms[0].byPerson);
        EXPECT_TRUE(consent.answerForm(forms[0].id, given));
        // The opposite answer is tried on purpose: had it been taken, the recorded decision
        // checked below would be the wrong one.
        EXPECT_FALSE(consent.answerForm(forms[0].id, !given));
        EXPECT_TRUE(sandboxes.screen().consentForms.empty());
        sandboxes.advance(0);
        ASSERT_TRUE(dismissed);
        EXPECT_FALSE(*dismissed);
        EXPECT_EQ(thread, sandboxes.scheduler().workerThreadId());
        // The decision is obtained either way; what it was is recorded.
        EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
        EXPECT_EQ(consent.consentGiven(), given);
    }
    EXPECT_EQ(consent.formsShown(), 2);
}

TEST_F(PersonAtScreen, TheReviewFlowWaitsForARatingOrLeaving) {
    auto& review = sandboxes.review();
    // Four stars come first and leaving without a rating second, because the last check expects
    // the 4 to outlast a flow that gave no rating.
    for (std::optional<int> stars : {std::optional<int>(4), std::optional<int>()}) {
        std::optional<ReviewInfo> info;
        review.requestReviewFlow([&](auto i, auto) { info = i; });
        sandboxes.advance(1);
        ASSERT_TRUE(info);
        std::optional<ReviewErrorCode> done;
        review.launchReviewFlow(*info, [&](ReviewErrorCode e) { done = e; });
        sandboxes.advance(30);
        EXPECT_FALSE(done);
        auto flows = sandboxes.screen().reviewFlows;
        ASSERT_EQ(flows.size(), 1u);
        // A refused rating must leave the flow open, as the next call uses the same id and has to
        // succeed.
        EXPECT_FALSE(review.leaveFlow(flows[0].id, 6)) << "one to five stars";
        EXPECT_TRUE(review.leaveFlow(flows[0].id, stars));
        EXPECT_FALSE(review.leaveFlow(flows[0].id, stars));
        sandboxes.advance(0);
        // Leaving without a rating is reported just like a rating, so the caller cannot tell the
        // two apart.
        EXPECT_EQ(done, ReviewErrorCode::NoError);
        EXPECT_TRUE(sandboxes.screen().reviewFlows.empty());
    }
    EXPECT_EQ(review.flowsShown(), 2);
    EXPECT_EQ(review.lastRating(), 4);
}

} // namespace
} // namespace platform
