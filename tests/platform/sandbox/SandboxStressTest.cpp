// A randomised run (fixed seed) of many loads, shows, destroys, releases, banner swaps and
// setting changes across every format and delivery mode, shaped like the service layer: the
// handlers only touch atomics and a locked mailbox, and reload from the closed handler. It must
// stay clean under ThreadSanitizer, answer only on the worker, and never call a handler of an
// ad after destroy() has returned.
#include "platform/sandbox/Sandboxes.h"
#include "tests/platform/TestSupport.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace platform {
namespace {

// One slot is kept for each of these formats. Banners are left out because they are held and
// replaced separately.
const std::array<AdFormat, 4> kFormats = {AdFormat::Interstitial, AdFormat::Rewarded,
                                          AdFormat::RewardedInterstitial, AdFormat::AppOpen};

// An ad shown with a fault is left out of the exact event counts at the end. The list must cover
// every flag that randomiseSettings can set, or a fault would be counted as a wrong result.
bool anyFault(const AdEventFaults& f) {
    return f.loadAnsweredTwice || f.emptyLoadAnswer || f.openedTwice || f.closedTwice ||
           f.closedBeforeOpened || f.rewardTwice || f.rewardAfterClosed || f.paidTwice;
}

/// Counts of one ad's events; written by handlers on the worker, read on the main thread.
struct Tracker {
    std::atomic<bool> destroyedByMain{false};
    std::atomic<int> opened{0}, closed{0}, failed{0}, impressions{0}, clicked{0}, paid{0},
        rewards{0};
    // Main thread only: what the settings at show time promise.
    bool shown = false;
    bool aborted = false; // destroyed or released before its events could all arrive
    AdFormat format = AdFormat::Interstitial;
    // A copy, because the settings of the format may be changed again while this ad is on screen.
    AdFormatSettings settings;
};

// The main thread drives frame(), and load handlers on the worker post their ads to the mailbox,
// which the next frame empties into the slots. Slots, trackers and the banner belong to the main
// thread. What handlers share with it is the locked mailbox, the atomics, and the load() that the
// closed handler calls.
class StressRun {
public:
    explicit StressRun(Sandboxes& sandboxes) : sandboxes_(sandboxes), ads_(sandboxes.ads()) {}

    std::atomic<int> offWorker{0};
    std::atomic<int> afterDestroy{0};
    std::atomic<int> loadsAnswered{0};
    // Holds a tracker for every attached ad, long after the ad itself is gone, so that the final
    // check can go through them all. Read it once the run is drained.
    std::vector<std::shared_ptr<Tracker>> trackers;

    // Collects loaded ads first, then frees finished slots, then makes three random moves. Of 100
    // rolls, 25 load, 25 show, 1 destroys, 1 releases, 18 change settings, 10 swap the banner, 3
    // remove it and 17 do nothing.
    void frame(std::mt19937& rng) {
        takeMail();
        // A finished ad is let go, so the slot loads again (its events have all arrived).
        for (auto& slot : slots_)
            if (slot.ad && finished(*slot.tracker)) slot.ad.reset();
        std::uniform_int_distribution<int> pick(0, 99);
        std::uniform_int_distribution<int> which(0, 3);
        for (int action = 0; action < 3; ++action) {
            Slot& slot = slots_[which(rng)];
            int roll = pick(rng);
            if (roll < 25) {
                // The flag covers loads begun here. One begun by a closed handler is not marked,
                // so two ads for a slot can arrive, and takeMail chooses between them.
                if (!slot.ad && !slot.loading) {
                    slot.loading = true;
                    load(slot.format);
                }
            } else if (roll < 50) {
                // An ad that is not ready is still shown in about one try out of ten, which
                // exercises the failing show.
                if (slot.ad && !slot.tracker->shown && (slot.ad->canShow() || pick(rng) < 10))
                    show(slot);
            } else if (roll < 51) {
                if (slot.ad) {
                    slot.ad->destroy();
                    // Set after destroy() returned: a handler that sees it ran too late.
                    slot.tracker->destroyedByMain = true;
                    slot.tracker->aborted = true;
                    slot.ad.reset();
                }
            } else if (roll < 52) {
                if (slot.ad) {
                    // Letting go without destroy() may also cut off events, so the counts no
                    // longer hold. destroyedByMain stays false, since the rule about late handlers
                    // is checked for destroy() alone.
                    slot.tracker->aborted = true;
                    slot.ad.reset();
                }
            } else if (roll < 70) {
                randomiseSettings(slot.format, rng);
            } else if (roll < 80) {
                swapBanner(rng);
            } else if (roll < 83 && banner_) {
                banner_->destroy();
                banner_.reset();
            }
        }
    }

    // Call this before delivering an answer out of order. If closed overtakes the impression,
    // finished() turns true and the next frame lets the ad go, so its exact counts can no longer
    // be relied on.
    void markRunningUnordered() {
        for (auto& t : trackers)
            if (t->shown && !finished(*t)) t->aborted = true;
    }

    // Ends the run with no load still out. The load handlers hold a plain this, and the run is
    // destroyed before the sandboxes, so a later answer would reach a dead object. The 50 s here
    // far exceed the random latencies and watch times, which stay at or below 1 s.
    void drainAndRelease() {
        for (int i = 0; i < 10; ++i) {
            sandboxes_.advance(5);
            takeMail();
        }
        // Everything shown has run its course by now; releasing aborts nothing.
        for (auto& slot : slots_)
            slot.ad.reset();
        if (banner_) banner_->destroy();
        banner_.reset();
        {
            // The lock must be released before the next advance, which waits for handlers that
            // take this same mutex.
            std::lock_guard lock(mailMutex_);
            mail_.clear();
        }
        // Gives anything still queued another 15 s to be answered. Ads that arrive meanwhile are
        // let go by the second clear.
        for (int i = 0; i < 3; ++i)
            sandboxes_.advance(5);
        std::lock_guard lock(mailMutex_);
        mail_.clear();
    }

private:
    // The tracker belongs to the ad and is set together with it. It stays behind when the ad is
    // reset, so test ad before trusting tracker.
    struct Slot {
        AdFormat format;
        std::shared_ptr<FullScreenAd> ad;
        std::shared_ptr<Tracker> tracker;
        bool loading = false; // a load by the main thread is out
    };
    struct Mail {
        AdFormat format;
        std::shared_ptr<FullScreenAd> ad;
    };

    // With ordered delivery and no faults, closed or failed is the last event of a show. An ad
    // that was not shown is not finished, whatever its counters say.
    static bool finished(const Tracker& t) { return t.shown && (t.closed > 0 || t.failed > 0); }

    // Counts instead of asserting, so that a single check at the end covers all the handlers.
    void checkThread() {
        if (std::this_thread::get_id() != sandboxes_.scheduler().workerThreadId()) ++offWorker;
    }

    // Runs on the worker: only the mailbox (locked) and atomics.
    template <typename Ad> LoadHandler<Ad> mailbox(AdFormat format) {
        return [this, format](std::shared_ptr<Ad> ad, std::optional<AdError>) {
            checkThread();
            ++loadsAnswered;
            std::lock_guard lock(mailMutex_);
            // A failed load is posted too, with a null ad, because takeMail has to learn that the
            // load is over.
            mail_.push_back({format, ad});
        };
    }

    // Runs on the main thread from frame() and on the worker from the closed handler, so it must
    // not touch the slots or the banner.
    void load(AdFormat format) {
        switch (format) {
        case AdFormat::Interstitial:
            ads_.loadInterstitial("i", {}, mailbox<InterstitialAd>(format));
            break;
        case AdFormat::Rewarded:
            ads_.loadRewarded("r", {}, mailbox<RewardedAd>(format));
            break;
        case AdFormat::RewardedInterstitial:
            ads_.loadRewardedInterstitial("ri", {}, mailbox<RewardedInterstitialAd>(format));
            break;
        case AdFormat::AppOpen:
            ads_.loadAppOpen("o", ScreenOrientation::Portrait, {}, mailbox<AppOpenAd>(format));
            break;
        // Banners have no full-screen load; swapBanner creates them.
        case AdFormat::Banner:
            break;
        }
    }

    void takeMail() {
        std::vector<Mail> mail;
        {
            std::lock_guard lock(mailMutex_);
            // Swapping keeps the lock short. Attaching and releasing ads then happen without it,
            // so the worker can post meanwhile.
            mail.swap(mail_);
        }
        for (auto& m : mail) {
            Slot& slot = slotFor(m.format);
            // Cleared before the checks below, so that a load that brought no ad does not block
            // the slot for good.
            slot.loading = false;
            // Attaching the same ad again would give it a fresh tracker and lose the record that
            // it was shown.
            if (!m.ad || slot.ad == m.ad) continue; // no ad, or a duplicate load answer
            // An ad not yet shown is simply replaced by the newer one, and its tracker is passed
            // over at the end because shown is false.
            if (slot.ad && slot.tracker->shown && !finished(*slot.tracker))
                continue; // keep the ad on screen; the new one is released
            slot.ad = m.ad;
            slot.tracker = attach(*m.ad);
        }
    }

    Slot& slotFor(AdFormat format) {
        for (auto& slot : slots_)
            if (slot.format == format) return slot;
        // Not reached for the four formats that load() posts; it gives the function a value on
        // every path.
        return slots_[0];
    }

    // Must run before the ad is shown, or early events would go uncounted. The handlers share
    // ownership of the tracker but hold no reference to the ad, so they do not keep it alive.
    std::shared_ptr<Tracker> attach(FullScreenAd& ad) {
        auto t = std::make_shared<Tracker>();
        t->format = ad.format();
        trackers.push_back(t);
        // Each event handler calls its own copy of this first. The flag is read at the start of
        // the handler, so a true value means the handler began after destroy() had returned.
        auto guard = [this, t] {
            checkThread();
            if (t->destroyedByMain.load()) ++afterDestroy;
        };
        FullScreenAdEvents e;
        AdFormat format = ad.format();
        e.onOpened = [guard, t] {
            guard();
            ++t->opened;
        };
        // The format is captured by value, so the handler need not read a slot, which the main
        // thread may be changing.
        e.onClosed = [this, guard, t, format] {
            guard();
            ++t->closed;
            load(format); // like the service layer: the next load starts from the handler
        };
        e.onFailedToShow = [guard, t](const AdError&) {
            guard();
            ++t->failed;
        };
        e.onImpression = [guard, t] {
            guard();
            ++t->impressions;
        };
        e.onClicked = [guard, t] {
            guard();
            ++t->clicked;
        };
        e.onPaid = [guard, t](const AdValue&) {
            guard();
            ++t->paid;
        };
        ad.setEvents(std::move(e));
        return t;
    }

    void show(Slot& slot) {
        auto& t = *slot.tracker;
        t.shown = true;
        // Settings are changed on this same thread, so nothing can alter them between this copy
        // and the show below.
        t.settings = ads_.settings(slot.format);
        // Rewards arrive through the argument of show() and not through the event set, so the
        // checks made by guard are repeated here. The tracker is captured itself, because the slot
        // may hold another ad by then.
        auto reward = [this, tracker = slot.tracker](const Reward&) {
            checkThread();
            if (tracker->destroyedByMain.load()) ++afterDestroy;
            ++tracker->rewards;
        };
        // The two rewarded kinds take a reward handler and the others do not, so the concrete type
        // has to be found first.
        if (auto* a = dynamic_cast<InterstitialAd*>(slot.ad.get())) a->show();
        if (auto* a = dynamic_cast<AppOpenAd*>(slot.ad.get())) a->show();
        if (auto* a = dynamic_cast<RewardedAd*>(slot.ad.get())) a->show(reward);
        if (auto* a = dynamic_cast<RewardedInterstitialAd*>(slot.ad.get())) a->show(reward);
    }

    void randomiseSettings(AdFormat format, std::mt19937& rng) {
        std::uniform_real_distribution<double> latency(0.0, 1.0);
        std::uniform_int_distribution<int> pick(0, 99);
        // Starting from the defaults keeps errors and faults of an earlier call from piling up.
        AdFormatSettings s;
        s.fill = pick(rng) < 80;
        if (pick(rng) < 10) s.loadError = AdError{AdErrorCode::NetworkError, "offline"};
        s.loadLatency = latency(rng);
        s.showLatency = latency(rng) * 0.3;
        s.watchSeconds = latency(rng);
        s.skipAfterSeconds = latency(rng) * 0.5;
        s.viewer = pick(rng) < 60 ? Viewer::WatchesToEnd : Viewer::Skips;
        s.clicks = pick(rng) < 30;
        s.clickAfterSeconds = latency(rng);
        s.paid = pick(rng) < 70;
        s.readyToShow = pick(rng) < 90;
        if (pick(rng) < 10) s.showError = AdError{AdErrorCode::InternalError, "broken"};
        if (pick(rng) < 20) {
            // Pointers to members let one random index choose the flag. The range 0 to 7 must
            // match the eight entries.
            bool AdEventFaults::*faults[] = {
                &AdEventFaults::loadAnsweredTwice,  &AdEventFaults::emptyLoadAnswer,
                &AdEventFaults::openedTwice,        &AdEventFaults::closedTwice,
                &AdEventFaults::closedBeforeOpened, &AdEventFaults::rewardTwice,
                &AdEventFaults::rewardAfterClosed,  &AdEventFaults::paidTwice};
            s.faults.*faults[std::uniform_int_distribution<int>(0, 7)(rng)] = true;
        }
        ads_.setSettings(format, s);
    }

    void swapBanner(std::mt19937& rng) {
        // The old banner goes whether or not its load has been answered, so destroying one in
        // mid-load gets exercised too.
        if (banner_) banner_->destroy();
        // The adaptive width falls between 360 and 759.
        auto size = rng() % 2 ? AdSize::standard()
                              : AdSize::anchoredAdaptive(360 + static_cast<int>(rng() % 400));
        banner_ = ads_.createBanner("b", size, AdPosition::Top);
        BannerEvents e;
        e.onLoaded = [this] { checkThread(); };
        e.onFailedToLoad = [this](const AdError&) { checkThread(); };
        e.onPaid = [this](const AdValue&) { checkThread(); };
        banner_->setEvents(std::move(e));
        banner_->load({});
    }

    Sandboxes& sandboxes_;
    SandboxAdNetwork& ads_;
    // The order follows kFormats, one slot per format, and frame() draws an index from 0 to 3 to
    // pick one.
    std::array<Slot, 4> slots_{Slot{kFormats[0], {}, {}, false}, Slot{kFormats[1], {}, {}, false},
                               Slot{kFormats[2], {}, {}, false}, Slot{kFormats[3], {}, {}, false}};
    std::shared_ptr<BannerView> banner_;
    std::mutex mailMutex_;
    std::vector<Mail> mail_;
};

TEST(SandboxStress, RandomAdTrafficAcrossFormatsAndModes) {
    test::ScratchFolder folder;
    // Declared after the folder and before the run, so the sandboxes outlive the run and the
    // folder outlives both.
    Sandboxes sandboxes{SandboxOptions{.dataFolder = folder.path()}};
    std::mt19937 rng(20240611);
    StressRun run(sandboxes);
    sandboxes.ads().initialize({});
    // A step lasts between half a frame and two frames at 60 per second, about 0.008 to 0.033 s.
    // At an average of 0.021 s, 2000 frames cover roughly 42 s of sandbox time.
    std::uniform_real_distribution<double> step(0.5 / 60, 2.0 / 60);

    struct Phase {
        DeliveryMode mode;
        int frames;
    };
    // The run returns to the deterministic mode at the end, so answers still queued in the manual
    // phase have to survive the change of mode.
    for (Phase phase :
         {Phase{DeliveryMode::Deterministic, 2000}, Phase{DeliveryMode::Background, 2000},
          Phase{DeliveryMode::Manual, 800}, Phase{DeliveryMode::Deterministic, 800}}) {
        sandboxes.setDeliveryMode(phase.mode);
        for (int i = 0; i < phase.frames; ++i) {
            run.frame(rng);
            // In this mode advance delivers nothing, so answers are handed out here: six rolls in
            // ten deliver up to three in order, two deliver a random one, and two empty the queue.
            if (phase.mode == DeliveryMode::Manual) {
                int roll = static_cast<int>(rng() % 10);
                if (roll < 6) {
                    for (int k = 0; k < 3; ++k)
                        sandboxes.deliverNext();
                } else if (roll < 8) {
                    // Out of order on purpose: the ads on screen no longer promise an order.
                    auto pending = sandboxes.pending();
                    run.markRunningUnordered();
                    // An empty list would make the remainder a division by zero.
                    if (!pending.empty()) sandboxes.deliver(pending[rng() % pending.size()].id);
                } else {
                    sandboxes.deliverAll();
                }
            }
            sandboxes.advance(step(rng));
        }
    }
    // Set again so that the drain does not depend on which phase comes last: it needs advance to
    // deliver the answers itself.
    sandboxes.setDeliveryMode(DeliveryMode::Deterministic);
    run.drainAndRelease();

    EXPECT_EQ(run.offWorker.load(), 0) << "every answer runs on the worker";
    EXPECT_EQ(run.afterDestroy.load(), 0) << "no handler after destroy() returned";
    EXPECT_EQ(sandboxes.ads().adsOnScreen(), 0);
    // Without a floor, the zero counts above could hold merely because hardly anything was
    // answered.
    EXPECT_GT(run.loadsAnswered.load(), 600);

    int complete = 0, failedShows = 0;
    for (auto& t : run.trackers) {
        // Exact counts are promised only to ads that were shown, ran undisturbed and had no fault
        // set.
        if (!t->shown || t->aborted || anyFault(t->settings.faults)) continue;
        const AdFormatSettings& s = t->settings;
        SCOPED_TRACE(toString(t->format));
        // Such a show is answered by a single failure, and the ad neither opens nor closes.
        if (!s.readyToShow || s.showError) {
            ++failedShows;
            EXPECT_EQ(t->failed.load(), 1);
            EXPECT_EQ(t->opened.load(), 0);
            EXPECT_EQ(t->closed.load(), 0);
            continue;
        }
        ++complete;
        bool rewarded =
            t->format == AdFormat::Rewarded || t->format == AdFormat::RewardedInterstitial;
        EXPECT_EQ(t->opened.load(), 1);
        EXPECT_EQ(t->impressions.load(), 1);
        EXPECT_EQ(t->closed.load(), 1);
        EXPECT_EQ(t->failed.load(), 0);
        EXPECT_EQ(t->paid.load(), s.paid ? 1 : 0);
        // The click is expected even if clickAfterSeconds is longer than the watch: 0.9 against
        // 0.2 still counts as one.
        EXPECT_EQ(t->clicked.load(), s.clicks ? 1 : 0);
        // A reward needs both a rewarded format and a viewer who stays to the end; skipping gives
        // none.
        EXPECT_EQ(t->rewards.load(), rewarded && s.viewer == Viewer::WatchesToEnd ? 1 : 0);
    }
    EXPECT_GT(complete, 150) << "the run should put many ads through their whole course";
    EXPECT_GT(failedShows, 20);
}

} // namespace
} // namespace platform
