// An ad on screen: show() lays out the whole sequence of events at once, on the virtual clock,
// so a long frame step still delivers them in their order and at their times.
#include "platform/sandbox/ads/detail/SandboxFullScreenAd.h"

#include "engine/log/Log.h"
#include "platform/sandbox/CallCopied.h"

#include <algorithm>

namespace platform::detail {

namespace {

// Plays one ad against a shared scheduler: show() turns the format's settings and fault switches
// into timed posts, and each post later runs a fire function that updates the ad's state or calls
// a handler. For a simulated viewer the whole run is posted at once; for a person the close and
// click are posted by personCloses() and personClicks(). mutex_ guards the flags, times and
// handlers that those calls share with deliveries. bindSelf() has to come before show(), because
// an event posted with an empty self_ is dropped on delivery.
ScreenId newScreenId(const std::weak_ptr<AdNetworkCore>& core) {
    auto c = core.lock();
    return c ? c->newScreenId() : 0;
}

} // namespace

std::string describeAd(AdFormat format, const std::string& unitId) {
    const char* name = "ad";
    switch (format) {
    case AdFormat::Banner:
        name = "banner";
        break;
    case AdFormat::Interstitial:
        name = "interstitial";
        break;
    case AdFormat::Rewarded:
        name = "rewarded ad";
        break;
    case AdFormat::RewardedInterstitial:
        name = "rewarded interstitial";
        break;
    case AdFormat::AppOpen:
        name = "app-open ad";
        break;
    }
    return std::string(name) + " '" + unitId + "'";
}

// screenId_ is computed from core_, so core_ must stay declared before it in the class. The id is
// 0 if the core is already gone.
FullScreenLogic::FullScreenLogic(std::weak_ptr<AdNetworkCore> core, AdFormat format,
                                 std::string unitId, Reward reward)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)),
      reward_(std::move(reward)), screenId_(newScreenId(core_)) {}

FullScreenLogic::~FullScreenLogic() {
    // Nothing can be delivering now: a delivery holds a reference to the ad.
    if (auto core = core_.lock()) {
        // post() files events under this same address, which is how cancel finds them.
        core->scheduler.cancel(this);
        // Takes back the +1 from fireOpened() when the ad dies while still on screen.
        if (onScreen_) core->changeOnScreen(-1);
    }
}

// False after the first show() even if that show failed. The settings are read on each call, so
// the answer can change, and show() checks again for itself.
bool FullScreenLogic::canShow() const {
    if (destroyed_.load()) return false;
    {
        std::lock_guard lock(mutex_);
        if (shown_) return false;
    }
    auto core = core_.lock();
    return core && core->settingsFor(format_).readyToShow;
}

void FullScreenLogic::setEvents(FullScreenAdEvents events) {
    // The replaced handlers are released outside the lock: their captures may call back in.
    {
        std::lock_guard lock(mutex_);
        // The flag is read under the lock because destroy() raises it before taking the lock to
        // empty events_: handlers stored just before are still removed, and later ones are not
        // stored.
        if (!destroyed_.load()) std::swap(events_, events);
    }
}

void FullScreenLogic::clearEvents() {
    FullScreenAdEvents old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(events_);
        // A moved-from std::function has an unspecified state, so the handlers are emptied
        // explicitly.
        events_ = {};
    }
}

void FullScreenLogic::destroy() {
    // Raising the flag first makes events that start from here on drop themselves in post()'s
    // closure. A second caller returns at once, without waiting for the first to finish.
    if (destroyed_.exchange(true)) return;
    auto core = core_.lock();
    if (core) {
        core->scheduler.cancel(this);
        // A handler of this ad may be running on the worker: let it finish before the caller
        // frees what the handlers point at.
        core->scheduler.waitWhileDelivering(this);
    }
    leaveScreen();
    FullScreenAdEvents oldEvents;
    RewardHandler oldReward;
    {
        std::lock_guard lock(mutex_);
        // Moved into locals so that the handlers are released at the end of the function, after
        // the lock.
        oldEvents = std::move(events_);
        oldReward = std::move(onReward_);
        events_ = {};
        onReward_ = {};
    }
    engine::Log::trace("ad network: " + describeAd(format_, unitId_) + " destroyed");
}

// The flag is tested and cleared under one lock, so an ad closed twice lowers the count once: the
// second call finds false.
void FullScreenLogic::leaveScreen() {
    bool was;
    {
        std::lock_guard lock(mutex_);
        was = onScreen_;
        onScreen_ = false;
    }
    if (was)
        if (auto core = core_.lock()) core->changeOnScreen(-1);
}

// `at` is an absolute virtual time. The error and value travel in the closure, so a paid event
// delivers the value the settings held when show() ran.
void FullScreenLogic::post(double at, const char* event, Fire fire, AdError error, AdValue value) {
    auto core = core_.lock();
    if (!core) return;
    std::string what = describeAd(format_, unitId_) + " " + event;
    std::weak_ptr<FullScreenLogic> weak = self_;
    core->scheduler.scheduleAt(
        at, "ads", what,
        [weak, what, fire, error = std::move(error), value = std::move(value)] {
            // The strong reference lasts until `fire` returns, so a handler may release the last
            // outside reference without freeing the ad beneath itself.
            auto ad = weak.lock();
            if (!ad || ad->destroyed_.load()) {
                engine::Log::trace("ad network: dropped '" + what + "': the ad was destroyed");
                return;
            }
            fire(*ad, error, value);
        },
        this);
}

// A lost core or a destroyed ad is only logged; the other refusals arrive through onFailedToShow
// after the show latency. The first call that gets past the log-only checks uses the ad up, so a
// retry after NotReady gets AlreadyShown.
void FullScreenLogic::show(RewardHandler onReward, bool rewarded) {
    auto core = core_.lock();
    std::string name = describeAd(format_, unitId_);
    if (!core) {
        engine::Log::error("ad network: show() on " + name +
                           ", which outlived the sandboxes; release ads before the sandboxes");
        return;
    }
    if (destroyed_.load()) {
        engine::Log::error("ad network: show() on " + name +
                           ", which was destroyed; load a new ad and show that one");
        return;
    }
    AdFormatSettings s = core->settingsFor(format_);
    double now = core->scheduler.now();
    // Recorded before the checks below, so refused shows are in the record too.
    core->record(AdShowRecord{format_, unitId_, now});
    double opened = now + std::max(0.0, s.showLatency);

    bool again;
    {
        std::lock_guard lock(mutex_);
        again = shown_;
        // A repeated show() must not replace the reward handler, as the first show may still have
        // its reward to deliver.
        if (!again) {
            shown_ = true;
            onReward_ = std::move(onReward);
        }
    }
    if (again) {
        post(opened, "failed to show", fireFailedToShow,
             {AdErrorCode::AlreadyShown, "The ad has already been shown."});
        return;
    }
    if (!s.readyToShow) {
        post(opened, "failed to show", fireFailedToShow,
             {AdErrorCode::NotReady, "The ad is not ready to be shown."});
        return;
    }
    if (s.showError) {
        post(opened, "failed to show", fireFailedToShow, *s.showError);
        return;
    }

    {
        std::lock_guard lock(mutex_);
        endsAt_ = opened + std::max(0.0, s.watchSeconds);
        rewarded_ = rewarded;
        faults_ = s.faults;
    }
    core->addShown(self_);
    if (core->personDecides()) {
        showToPerson(s, opened, rewarded);
        return;
    }

    const AdEventFaults& f = s.faults;
    bool watched = s.viewer == Viewer::WatchesToEnd;
    // With opened = 10, watchSeconds = 30 and skipAfterSeconds = 5, a watcher closes at 40 and a
    // skipper at 15.
    double closed = opened + std::max(0.0, watched ? s.watchSeconds : s.skipAfterSeconds);
    bool earns = rewarded && watched;
    {
        std::lock_guard lock(mutex_);
        endsAt_ = closed; // the screen counts down to the viewer's close
    }
    // Events at the same time arrive in the order they are posted here.
    postOpening(s, opened);
    // A click due after the close is pulled back to it: opened 10, click after 20 and close at 15
    // give a click at 15, posted ahead of the closed event below.
    if (s.clicks)
        post(std::min(opened + std::max(0.0, s.clickAfterSeconds), closed), "clicked", fireClicked);
    // Reward and close share one time, so only the posting order puts the reward first; the fault
    // moves it behind the close.
    if (earns && !f.rewardAfterClosed) postReward(closed, f, fireReward);
    if (!f.closedBeforeOpened) postClosed(closed, f);
    // The ad still leaves the screen at its real end, whatever order its events came in.
    if (f.closedBeforeOpened) post(closed, "left the screen", fireLeftScreen);
    if (earns && f.rewardAfterClosed) postReward(closed, f, fireReward);
}

void FullScreenLogic::postOpening(const AdFormatSettings& s, double opened) {
    const AdEventFaults& f = s.faults;
    // Posted ahead of opened at the same time, so it is delivered first.
    if (f.closedBeforeOpened) postClosed(opened, f);
    post(opened, "opened", fireOpened);
    if (f.openedTwice) post(opened, "opened (again)", fireOpened);
    post(opened, "impression", fireImpression);
    if (s.paid) {
        post(opened, "paid", firePaid, {}, s.paidValue);
        if (f.paidTwice) post(opened, "paid (again)", firePaid, {}, s.paidValue);
    }
}

void FullScreenLogic::postClosed(double at, const AdEventFaults& f) {
    post(at, "closed", fireClosed);
    if (f.closedTwice) post(at, "closed (again)", fireClosed);
}

// `fire` settles when the reward is decided: fireReward means it is already earned,
// fireWatchedReward checks at delivery whether the person stayed.
void FullScreenLogic::postReward(double at, const AdEventFaults& f, Fire fire) {
    post(at, "reward earned", fire);
    if (f.rewardTwice) post(at, "reward earned (again)", fire);
}

// With a person at the screen only the opening is laid out now, and the reward at the end of
// the countdown; clicks and the close wait for the person.
void FullScreenLogic::showToPerson(const AdFormatSettings& s, double opened, bool rewarded) {
    double endsAt;
    {
        std::lock_guard lock(mutex_);
        // Until this is set, personCloses() and personClicks() return false.
        personDecides_ = true;
        endsAt = endsAt_;
    }
    postOpening(s, opened);
    if (rewarded && !s.faults.rewardAfterClosed) postReward(endsAt, s.faults, fireWatchedReward);
}

std::optional<ScreenAd> FullScreenLogic::onScreen() const {
    std::lock_guard lock(mutex_);
    // closedAt_ is set as soon as the person closes, while onScreen_ stays true until the
    // scheduled event runs; testing both hides the ad in between.
    if (!onScreen_ || closedAt_ || destroyed_.load()) return std::nullopt;
    ScreenAd ad;
    ad.id = screenId_;
    ad.format = format_;
    ad.unitId = unitId_;
    ad.rewarded = rewarded_;
    ad.reward = reward_;
    ad.endsAt = endsAt_;
    ad.rewardEarned = rewardEarned_;
    ad.clicked = clicked_;
    ad.byPerson = personDecides_;
    return ad;
}

// Only the first close counts. It does not need the ad to be on screen, because personLeft() may
// close one that has yet to open.
bool FullScreenLogic::personCloses(double at) {
    bool watched, rewarded;
    AdEventFaults f;
    {
        std::lock_guard lock(mutex_);
        if (!personDecides_ || closedAt_ || destroyed_.load()) return false;
        closedAt_ = at;
        // The exact end counts as watched: with endsAt_ = 40, closing at 40 earns the reward and
        // 39.9 does not.
        watched = at >= endsAt_;
        rewarded = rewarded_;
        f = faults_;
    }
    engine::Log::trace("ad network: the player closed " + describeAd(format_, unitId_) +
                       (watched ? " after watching it to the end" : " before its end (skipped)"));
    // With this fault the closed event was already posted with the opening, so only leaving the
    // screen remains.
    if (f.closedBeforeOpened)
        post(at, "left the screen", fireLeftScreen);
    else
        postClosed(at, f);
    // Without the fault, showToPerson() has already scheduled the reward for the countdown's end.
    if (rewarded && watched && f.rewardAfterClosed) postReward(at, f, fireReward);
    return true;
}

bool FullScreenLogic::personClicks() {
    auto core = core_.lock();
    if (!core) return false;
    {
        std::lock_guard lock(mutex_);
        if (!personDecides_ || !onScreen_ || closedAt_ || clicked_ || destroyed_.load())
            return false;
        // Set on acceptance, not on delivery, so a second click made before the event runs is
        // refused.
        clicked_ = true;
    }
    engine::Log::trace("ad network: the player clicked " + describeAd(format_, unitId_));
    post(core->scheduler.now(), "clicked", fireClicked);
    return true;
}

void FullScreenLogic::personLeft() {
    auto core = core_.lock();
    if (!core) return;
    double at;
    {
        std::lock_guard lock(mutex_);
        if (!personDecides_ || closedAt_) return;
        at = onScreen_ ? core->scheduler.now() : endsAt_;
    }
    // Called after the lock is released, since personCloses() takes the same non-recursive mutex.
    // If another close got in between, it returns false and nothing is posted twice.
    personCloses(at);
}

// Runs at endsAt_. With endsAt_ = 40, a close at 15 cancels the reward; a close at 40, or none
// yet, lets it through.
void FullScreenLogic::fireWatchedReward(FullScreenLogic& ad, const AdError&, const AdValue&) {
    {
        std::lock_guard lock(ad.mutex_);
        if (ad.closedAt_ && *ad.closedAt_ < ad.endsAt_) {
            engine::Log::trace("ad network: no reward for " + describeAd(ad.format_, ad.unitId_) +
                               ": the player closed it before its end");
            return;
        }
    }
    fireReward(ad, {}, {});
}

void FullScreenLogic::fireLeftScreen(FullScreenLogic& ad, const AdError&, const AdValue&) {
    ad.leaveScreen();
}

// A repeated opened event calls the handler again but does not raise the on-screen count a second
// time.
void FullScreenLogic::fireOpened(FullScreenLogic& ad, const AdError&, const AdValue&) {
    std::function<void()> handler;
    bool enters;
    {
        std::lock_guard lock(ad.mutex_);
        handler = ad.events_.onOpened;
        // An ad the person closed already (a late duplicate opened) stays off the screen.
        enters = !ad.onScreen_ && !ad.closedAt_;
        if (enters) ad.onScreen_ = true;
    }
    if (enters)
        if (auto core = ad.core_.lock()) core->changeOnScreen(+1);
    if (handler) handler();
}

void FullScreenLogic::fireClosed(FullScreenLogic& ad, const AdError&, const AdValue&) {
    // Done before the handler, so onClosed already finds the ad off the screen.
    ad.leaveScreen();
    callCopied(ad.mutex_, ad.events_.onClosed);
}

void FullScreenLogic::fireFailedToShow(FullScreenLogic& ad, const AdError& error, const AdValue&) {
    callCopied(ad.mutex_, ad.events_.onFailedToShow, error);
}

void FullScreenLogic::fireImpression(FullScreenLogic& ad, const AdError&, const AdValue&) {
    callCopied(ad.mutex_, ad.events_.onImpression);
}

void FullScreenLogic::fireClicked(FullScreenLogic& ad, const AdError&, const AdValue&) {
    callCopied(ad.mutex_, ad.events_.onClicked);
}

void FullScreenLogic::firePaid(FullScreenLogic& ad, const AdError&, const AdValue& value) {
    callCopied(ad.mutex_, ad.events_.onPaid, value);
}

void FullScreenLogic::fireReward(FullScreenLogic& ad, const AdError&, const AdValue&) {
    {
        std::lock_guard lock(ad.mutex_);
        // Set before the handler runs, so a handler that looks at onScreen() sees the reward as
        // earned.
        ad.rewardEarned_ = true;
    }
    callCopied(ad.mutex_, ad.onReward_, ad.reward_);
}

} // namespace platform::detail
