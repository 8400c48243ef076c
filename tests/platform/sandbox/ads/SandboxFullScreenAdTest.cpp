// Full-screen ads of the sandbox network: loads (fills, errors, latencies), the ad on screen,
// show failures, faults, and answers for destroyed ads.
#include "engine/log/Log.h"
#include "tests/platform/sandbox/ads/AdsTestFixture.h"

#include <chrono>
#include <future>
#include <gmock/gmock.h>

namespace platform {
namespace {

using test::AdsTest;
using test::isRewarded;
using test::kFullScreenFormats;
using ::testing::ElementsAre;

// Takes full-screen ads through loading, showing and closing on simulated time and compares the
// events that the sandbox network sends. Settings made per format decide the latencies, the
// viewer's behaviour, errors and deliberate faults; a test sets them, loads an ad, shows it and
// advances far enough for the sequence to finish. Handlers run on the scheduler's worker thread,
// and the checks that directly follow an advance rely on their having finished by then. Later
// tests end an ad early, by destroying it, releasing it or letting the sandboxes go first.
TEST_F(AdsTest, LoadAnswersAfterItsLatencyOnTheWorkerForEveryFormat) {
    initialise();
    for (AdFormat format : kFullScreenFormats) {
        SCOPED_TRACE(toString(format));
        ads.updateSettings(format, [](AdFormatSettings& s) { s.loadLatency = 2.0; });
        auto answer = startLoad(format, "unit-7");
        sandboxes.advance(1.9);
        EXPECT_FALSE(answer->answered);
        sandboxes.advance(0.1);
        ASSERT_TRUE(answer->answered);
        ASSERT_TRUE(answer->ad);
        EXPECT_FALSE(answer->error);
        EXPECT_EQ(answer->ad->format(), format);
        EXPECT_EQ(answer->ad->unitId(), "unit-7");
        EXPECT_TRUE(answer->ad->canShow());
        EXPECT_EQ(answer->thread, sandboxes.scheduler().workerThreadId());
        EXPECT_NE(answer->thread, std::this_thread::get_id());
    }
}

// One row of the load table. A row with neither an ad nor an error expects the empty answer, which
// comes with a null ad and no error.
struct LoadCase {
    const char* name;
    bool initialised;
    const char* unit;
    AdFormatSettings settings;
    bool expectAd;
    std::optional<AdErrorCode> expectError;
    const char* expectMessage;
};

// Starts from the default settings, so a row names just what differs from them.
AdFormatSettings with(const std::function<void(AdFormatSettings&)>& change) {
    AdFormatSettings s;
    change(s);
    return s;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. Failure messages then show the row's name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the row parameter to the ordinary ads fixture, so helpers such as startLoad work in the
// table tests too.
class LoadOutcome : public AdsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadOutcome, AnswersAsConfigured) {
    const LoadCase& c = GetParam();
    if (c.initialised) initialise();
    // Comes after initialise but before the load, so the load runs under the row's settings.
    ads.setSettings(AdFormat::Rewarded, c.settings);
    auto answer = startLoad(AdFormat::Rewarded, c.unit);
    // Failures are expected within the load latency too, so one wait serves all the rows.
    sandboxes.advance(c.settings.loadLatency);
    ASSERT_TRUE(answer->answered);
    EXPECT_EQ(answer->ad != nullptr, c.expectAd);
    // Must be an ASSERT: the block below dereferences the error whenever one is expected.
    ASSERT_EQ(answer->error.has_value(), c.expectError.has_value());
    if (c.expectError) {
        EXPECT_EQ(answer->error->code, *c.expectError);
        EXPECT_EQ(answer->error->message, c.expectMessage);
    }
}

// The lambda at the end names each test after its row. GoogleTest needs these names unique and
// without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadOutcome,
    ::testing::Values(LoadCase{"Filled", true, "unit-1", {}, true, std::nullopt, ""},
                      LoadCase{"NoFill", true, "unit-1", with([](auto& s) { s.fill = false; }),
                               false, AdErrorCode::NoFill, "No fill."},
                      LoadCase{"LoadError", true, "unit-1", with([](auto& s) {
                                   // The configured error must reach the handler unchanged, with
                                   // both its code and its message.
                                   s.loadError = AdError{AdErrorCode::NetworkError, "offline"};
                               }),
                               false, AdErrorCode::NetworkError, "offline"},
                      LoadCase{"BeforeInitialisation",
                               false,
                               "unit-1",
                               {},
                               false,
                               AdErrorCode::NotInitialized,
                               "The ad network is not initialised yet."},
                      LoadCase{"EmptyAnswerFault", true, "unit-1",
                               with([](auto& s) { s.faults.emptyLoadAnswer = true; }), false,
                               std::nullopt, ""},
                      LoadCase{"EmptyUnitIdentifier",
                               true,
                               "",
                               {},
                               false,
                               AdErrorCode::InvalidRequest,
                               "The ad unit identifier is empty."}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, RewardedAdWatchedToTheEndPlaysTheWholeSequence) {
    initialise();
    ads.updateSettings(AdFormat::Rewarded, [](AdFormatSettings& s) {
        s.showLatency = 0.25;
        s.watchSeconds = 3;
        s.paidValue = {2500, "EUR"};
        s.reward = {"coins", 50};
    });
    auto ad = loadNow(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    // Taken after the load, so the times below count from the call to show and leave out the load
    // latency.
    double shownAt = sandboxes.now();
    show(*ad);
    // The ad is used up as soon as show is called, before any time has passed and before it has
    // opened.
    EXPECT_FALSE(ad->canShow()) << "an ad is shown once";
    EXPECT_TRUE(rec.items().empty());

    sandboxes.advance(0.25);
    EXPECT_THAT(rec.names(), ElementsAre("opened", "impression", "paid:2500 EUR"));
    EXPECT_EQ(ads.adsOnScreen(), 1);
    // Now 0.25 + 2.9 = 3.15 s after show, just short of the end at 0.25 + 3 = 3.25 s, so the
    // reward and the close are still to come.
    sandboxes.advance(2.9);
    EXPECT_EQ(rec.names().size(), 3u);
    sandboxes.advance(0.1);
    EXPECT_THAT(rec.names(),
                ElementsAre("opened", "impression", "paid:2500 EUR", "reward:coins", "closed"));
    EXPECT_EQ(ads.adsOnScreen(), 0);
    auto items = rec.items();
    EXPECT_DOUBLE_EQ(items[0].at - shownAt, 0.25);
    // Item 4 is the close: the show latency of 0.25 s plus 3 s of watching.
    EXPECT_DOUBLE_EQ(items[4].at - shownAt, 3.25);
    EXPECT_TRUE(rec.allOn(sandboxes.scheduler().workerThreadId()));
    ASSERT_EQ(ads.shows().size(), 1u);
    EXPECT_EQ(ads.shows()[0].format, AdFormat::Rewarded);
}

TEST_F(AdsTest, ViewerChoicesShapeTheSequence) {
    initialise();
    struct Case {
        AdFormat format;
        Viewer viewer;
        bool clicks;
        std::vector<std::string> expect;
    };
    // A reward is expected where a rewarded format is watched to the end. The skipped rewarded ad
    // goes from impression straight to closed, and the interstitial gets no reward although it is
    // watched. A click falls between the impression and the reward or close.
    const Case cases[] = {
        {AdFormat::Rewarded, Viewer::Skips, false, {"opened", "impression", "closed"}},
        {AdFormat::RewardedInterstitial,
         Viewer::WatchesToEnd,
         true,
         {"opened", "impression", "clicked", "reward:coins", "closed"}},
        {AdFormat::Interstitial,
         Viewer::WatchesToEnd,
         true,
         {"opened", "impression", "clicked", "closed"}},
        {AdFormat::AppOpen, Viewer::Skips, false, {"opened", "impression", "closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(toString(c.format)) + " " + toString(c.viewer));
        // Every row uses a different format, so the settings of one row do not reach the next.
        // Paid events are off to keep the expected lists short.
        ads.updateSettings(c.format, [&](AdFormatSettings& s) {
            s.viewer = c.viewer;
            s.clicks = c.clicks;
            s.paid = false;
        });
        auto ad = loadNow(c.format);
        ASSERT_TRUE(ad);
        // The recorder is shared by all rows; without this the events of earlier rows would be
        // compared again.
        rec.clear();
        show(*ad);
        sandboxes.advance(10);
        EXPECT_EQ(rec.names(), c.expect);
    }
}

TEST_F(AdsTest, SkipClosesAtTheSkipTime) {
    initialise();
    ads.updateSettings(AdFormat::Rewarded, [](AdFormatSettings& s) {
        s.viewer = Viewer::Skips;
        s.skipAfterSeconds = 1.5;
        // Without a show latency the skip time counts from the call to show, so the close is due
        // at 1.5 s: not yet at 1.4 s, but after 0.1 s more.
        s.showLatency = 0;
    });
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    sandboxes.advance(1.4);
    EXPECT_EQ(rec.names().back(), "paid:1500 USD");
    EXPECT_EQ(ads.adsOnScreen(), 1);
    sandboxes.advance(0.1);
    EXPECT_EQ(rec.names().back(), "closed");
}

TEST_F(AdsTest, ShowFailuresAnswerFailedToShow) {
    initialise();
    // Configured show error.
    ads.updateSettings(AdFormat::Interstitial, [](AdFormatSettings& s) {
        s.showError = AdError{AdErrorCode::InternalError, "renderer gone"};
    });
    auto ad = loadNow(AdFormat::Interstitial);
    show(*ad);
    sandboxes.advance(1);
    // The failure stands alone: an ad that could not be shown sends no opened or closed.
    EXPECT_THAT(rec.names(), ElementsAre("failed:InternalError"));

    // Not ready: canShow says so at once, show fails.
    rec.clear();
    // Puts the defaults back, or the show error configured above would still apply to this ad.
    ads.setSettings(AdFormat::Interstitial, {});
    auto notReady = loadNow(AdFormat::Interstitial);
    EXPECT_TRUE(notReady->canShow());
    // Changed after the load on purpose: canShow follows the present settings, so an ad that was
    // ready a moment ago now answers false.
    ads.updateSettings(AdFormat::Interstitial, [](AdFormatSettings& s) { s.readyToShow = false; });
    EXPECT_FALSE(notReady->canShow());
    show(*notReady);
    sandboxes.advance(1);
    EXPECT_THAT(rec.names(), ElementsAre("failed:NotReady"));

    // Shown twice: the second show fails, the first runs its course.
    rec.clear();
    // Clears readyToShow = false from the part above, so the first show can succeed.
    ads.setSettings(AdFormat::Interstitial, {});
    auto twice = loadNow(AdFormat::Interstitial);
    show(*twice);
    show(*twice);
    sandboxes.advance(10);
    // Both shows report to the same recorder. The failure of the second comes before closed
    // because the first ad is still being watched at that time.
    EXPECT_THAT(rec.names(), ElementsAre("opened", "impression", "paid:1500 USD",
                                         "failed:AlreadyShown", "closed"));
}

// One row of the fault table: the faults to switch on and the full list of events they must lead
// to.
struct FaultCase {
    const char* name;
    AdEventFaults faults;
    std::vector<std::string> expect;
};

// Takes a pointer to a member, so a row can name the one flag it wants; the other faults keep
// their defaults.
AdEventFaults fault(bool AdEventFaults::*member) {
    AdEventFaults f;
    f.*member = true;
    return f;
}

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class FaultSequence : public AdsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultSequence, ProducesTheConfiguredMisbehaviour) {
    initialise();
    ads.updateSettings(AdFormat::Rewarded, [](AdFormatSettings& s) {
        // GetParam is a static member in GoogleTest, which is why this lambda can call it without
        // capturing this.
        s.faults = GetParam().faults;
        s.paid = false;
    });
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    sandboxes.advance(10);
    EXPECT_EQ(rec.names(), GetParam().expect);
    // The count must come back to 0 for the odd orders too: a second closed must not take it to
    // -1, and a closed before opened must not leave it at 1.
    EXPECT_EQ(ads.adsOnScreen(), 0);
}

// The None row is the normal order to compare with. The Twice rows repeat one event, while
// ClosedBeforeOpened and RewardAfterClosed move an event and keep the total at four.
INSTANTIATE_TEST_SUITE_P(
    Faults, FaultSequence,
    ::testing::Values(FaultCase{"None", {}, {"opened", "impression", "reward:coins", "closed"}},
                      FaultCase{"ClosedTwice",
                                fault(&AdEventFaults::closedTwice),
                                {"opened", "impression", "reward:coins", "closed", "closed"}},
                      FaultCase{"ClosedBeforeOpened",
                                fault(&AdEventFaults::closedBeforeOpened),
                                {"closed", "opened", "impression", "reward:coins"}},
                      FaultCase{"OpenedTwice",
                                fault(&AdEventFaults::openedTwice),
                                {"opened", "opened", "impression", "reward:coins", "closed"}},
                      FaultCase{"RewardTwice",
                                fault(&AdEventFaults::rewardTwice),
                                {"opened", "impression", "reward:coins", "reward:coins", "closed"}},
                      FaultCase{"RewardAfterClosed",
                                fault(&AdEventFaults::rewardAfterClosed),
                                {"opened", "impression", "closed", "reward:coins"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, DuplicatePaidAndLoadAnswersOnPurpose) {
    initialise();
    ads.updateSettings(AdFormat::Interstitial, [](AdFormatSettings& s) {
        s.faults.paidTwice = true;
        s.faults.loadAnsweredTwice = true;
    });
    int answers = 0;
    std::shared_ptr<InterstitialAd> first, second;
    // Loads directly instead of through startLoad, whose single answer object would be overwritten
    // by the second answer. The first call fills first, later ones fill second.
    ads.loadInterstitial("unit-1", {}, [&](std::shared_ptr<InterstitialAd> ad, auto) {
        (++answers == 1 ? first : second) = ad;
    });
    sandboxes.advance(1);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(first, second) << "the same ad twice";
    // Both pointers name the same ad, so one set of events and one show are enough.
    first->setEvents(rec.fullScreenEvents());
    first->show();
    sandboxes.advance(10);
    auto names = rec.names();
    // Counts this one text, since the doubled paid event is what matters here and not its place in
    // the sequence.
    EXPECT_EQ(std::count(names.begin(), names.end(), "paid:1500 USD"), 2);
}

TEST_F(AdsTest, EventsOfADestroyedAdAreDroppedAndTraced) {
    engine::LogCapture log;
    initialise();
    auto ad = loadNow(AdFormat::Rewarded);
    show(*ad);
    sandboxes.advance(0.1); // opened
    EXPECT_EQ(ads.adsOnScreen(), 1);
    ad->destroy();
    EXPECT_TRUE(ad->isDestroyed());
    EXPECT_FALSE(ad->canShow());
    // destroy takes the ad off the screen at once, without waiting for the close that was due
    // later.
    EXPECT_EQ(ads.adsOnScreen(), 0);
    sandboxes.advance(10);
    // The reward and closed were still to come when the ad was destroyed, so they are missing even
    // after 10 s.
    EXPECT_THAT(rec.names(), ElementsAre("opened", "impression", "paid:1500 USD"));
    EXPECT_TRUE(log.contains("dropped ads answer 'rewarded ad 'unit-1' closed'"));

    // Showing it again is misuse: an error, nothing scheduled.
    show(*ad);
    EXPECT_TRUE(log.contains("which was destroyed; load a new ad and show that one"));
    EXPECT_TRUE(sandboxes.pending().empty());
}

TEST_F(AdsTest, ReleasingTheLastReferenceDropsTheAdsEvents) {
    initialise();
    // In manual mode answers wait until deliverAll is called, so the events of the show can be
    // counted while they are pending.
    sandboxes.setDeliveryMode(DeliveryMode::Manual);
    auto answer = startLoad(AdFormat::Interstitial);
    sandboxes.deliverAll();
    ASSERT_TRUE(answer->ad);
    answer->ad->setEvents(rec.fullScreenEvents());
    show(*answer->ad);
    EXPECT_EQ(sandboxes.pending().size(), 4u); // opened, impression, paid, closed
    // The handler shares this answer object, so clearing its pointer drops the last reference. The
    // pending events must not own the ad themselves, or it would live on and they would stay
    // queued.
    answer->ad.reset();
    EXPECT_TRUE(sandboxes.pending().empty()) << "cancelled with the ad";
    // Back to timed delivery, so that any event left over would show up during the advance.
    sandboxes.setDeliveryMode(DeliveryMode::Deterministic);
    sandboxes.advance(10);
    EXPECT_TRUE(rec.items().empty());
}

TEST_F(AdsTest, DestroyWaitsForAHandlerOfTheAdThatIsRunning) {
    initialise();
    auto ad = loadNow(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    // Switched after loadNow, which reads its answer directly after advancing and so needs the
    // default delivery.
    sandboxes.setDeliveryMode(DeliveryMode::Background);
    std::promise<void> entered;
    // Written on the thread that runs the handler and read on the test's thread, hence atomic.
    std::atomic<bool> finished{false};
    FullScreenAdEvents events;
    events.onOpened = [&] {
        entered.set_value();
        // Holds the handler open long enough that a destroy which did not wait would return before
        // finished is set.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    };
    ad->setEvents(events);
    show(*ad);
    sandboxes.advance(0.1);
    // Makes sure the handler has started; otherwise destroy could drop the event and there would
    // be nothing to wait for.
    entered.get_future().wait();
    ad->destroy(); // must not return while onOpened still runs
    EXPECT_TRUE(finished.load());
    // The handler refers to local variables of this test, so delivery must be over before they go
    // out of scope.
    sandboxes.scheduler().waitUntilIdle();
}

TEST_F(AdsTest, AnAdThatOutlivesTheSandboxesRefusesToAct) {
    engine::LogCapture log;
    std::shared_ptr<FullScreenAd> survivor;
    {
        test::ScratchFolder other;
        // A second set of sandboxes that ends with this block, while survivor keeps the ad alive
        // beyond it.
        Sandboxes local{SandboxOptions{.dataFolder = other.path()}};
        local.ads().initialize({});
        local.advance(1);
        std::shared_ptr<InterstitialAd> got;
        local.ads().loadInterstitial("unit-9", {}, [&](auto ad, auto) { got = ad; });
        local.advance(1);
        survivor = got;
    }
    ASSERT_TRUE(survivor);
    EXPECT_FALSE(survivor->canShow());
    dynamic_cast<InterstitialAd&>(*survivor).show();
    EXPECT_TRUE(log.contains("which outlived the sandboxes"));
    // Has no check of its own; the test passes if this returns normally with the sandboxes gone.
    survivor->destroy();
}

TEST_F(AdsTest, RecordsTheRequestConfigurationAndLoads) {
    RequestConfiguration config{Tag::Yes, Tag::Yes, ContentRating::G};
    ads.setRequestConfiguration(config);
    EXPECT_EQ(ads.requestConfiguration(), config);
    // Called twice because initializeCalls counts the calls and not the completed initialisations.
    ads.initialize({});
    ads.initialize({});
    sandboxes.advance(1);
    EXPECT_EQ(ads.initializeCalls(), 2);
    // The returned answer is dropped here; the handler's own reference keeps it alive until the
    // load is answered.
    startLoad(AdFormat::AppOpen, "open-1");
    sandboxes.advance(1);
    ASSERT_EQ(ads.loads().size(), 1u);
    EXPECT_EQ(ads.loads()[0].unitId, "open-1");
    EXPECT_EQ(ads.loads()[0].orientation, ScreenOrientation::Portrait);
}

TEST_F(AdsTest, InitialisationAnswersReadyOnTheWorker) {
    std::optional<InitializationStatus> status;
    std::thread::id thread;
    // Set before initialize so that it applies to this call: nothing at 1.5 s, ready at 1.5 + 0.5
    // = 2 s.
    ads.setInitLatency(2);
    ads.initialize([&](const InitializationStatus& s) {
        status = s;
        thread = std::this_thread::get_id();
    });
    sandboxes.advance(1.5);
    EXPECT_FALSE(status);
    EXPECT_FALSE(ads.isInitialized());
    sandboxes.advance(0.5);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->state, InitializationState::Ready);
    EXPECT_EQ(thread, sandboxes.scheduler().workerThreadId());
}

} // namespace
} // namespace platform
