// Banner view of the sandbox ad network.
#include "platform/sandbox/ads/detail/SandboxBannerView.h"

#include "engine/log/Log.h"
#include "platform/sandbox/CallCopied.h"

#include <algorithm>

namespace platform::detail {

// Acts out one banner: load() picks the outcome from the banner settings and queues the resulting
// events, and a person's click queues an opened and closed pair. Events go through post(), which
// tags them with the view so that destroy() and the destructor can cancel them, and reach the
// handlers through the static fire functions. The flags are atomics, while mutex_ guards the
// handlers. The core is held weakly; if it is already gone at construction the screen id is 0,
// which the core never gives out because it counts from 1.
SandboxBannerView::SandboxBannerView(std::weak_ptr<AdNetworkCore> core, std::string unitId,
                                     AdSize size, AdPosition position)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position),
      screenId_(core_.lock() ? core_.lock()->newScreenId() : 0) {}

// Cancels by the same pointer that post() passes as the events' owner.
SandboxBannerView::~SandboxBannerView() {
    // Nothing can be delivering now: a delivery holds a reference to the view.
    if (auto core = core_.lock()) core->scheduler.cancel(this);
}

void SandboxBannerView::setEvents(BannerEvents events) {
    // The replaced handlers are released outside the lock: their captures may call back in.
    std::lock_guard lock(mutex_);
    if (!destroyed_.load()) std::swap(events_, events);
}

// The old handlers are declared before the lock, so they are destroyed after it is released and
// their captures may call back into the view.
void SandboxBannerView::clearEvents() {
    BannerEvents old;
    std::lock_guard lock(mutex_);
    std::swap(events_, old);
}

void SandboxBannerView::destroy() {
    // The exchange lets only the first call through. Setting the flag before cancelling also makes
    // an event that starts in the meantime drop itself in post().
    if (destroyed_.exchange(true)) return;
    visible_.store(false);
    if (auto core = core_.lock()) {
        core->scheduler.cancel(this);
        core->scheduler.waitWhileDelivering(this);
    }
    // Swapped out under the lock but released after it, for the same reason as in clearEvents().
    // This happens even when the core is gone.
    BannerEvents old;
    {
        std::lock_guard lock(mutex_);
        std::swap(events_, old);
    }
    engine::Log::trace("ad network: " + describeAd(AdFormat::Banner, unitId_) + " destroyed");
}

// Queues one event at an absolute virtual time; error and value are carried along for the fire
// functions that use them. Does nothing once the core is gone.
void SandboxBannerView::post(double at, const char* event, Fire fire, AdError error,
                             AdValue value) {
    auto core = core_.lock();
    if (!core) return;
    std::string what = describeAd(AdFormat::Banner, unitId_) + " " + event;
    // Needs the view to be owned by a shared_ptr, as createBanner does; otherwise this pointer is
    // empty and the event would be dropped. Locking it on delivery keeps the view alive until the
    // handler returns.
    std::weak_ptr<SandboxBannerView> weak = weak_from_this();
    core->scheduler.scheduleAt(
        at, "ads", what,
        [weak, what, fire, error = std::move(error), value = std::move(value)] {
            auto view = weak.lock();
            if (!view || view->destroyed_.load()) {
                engine::Log::trace("ad network: dropped '" + what + "': the banner was destroyed");
                return;
            }
            fire(*view, error, value);
        },
        this);
}

void SandboxBannerView::load(const AdRequest&) {
    auto core = core_.lock();
    std::string name = describeAd(AdFormat::Banner, unitId_);
    if (!core) {
        engine::Log::error("ad network: load() on " + name +
                           ", which outlived the sandboxes; release banners before the sandboxes");
        return;
    }
    if (destroyed_.load()) {
        engine::Log::error("ad network: load() on " + name +
                           ", which was destroyed; create a new banner view instead");
        return;
    }
    // One copy of the settings decides the whole load, so later changes do not touch events
    // already queued.
    AdFormatSettings s = core->settingsFor(AdFormat::Banner);
    bool beforeInit;
    {
        std::lock_guard lock(core->mutex);
        beforeInit = core->failLoadsBeforeInit && !core->initialized;
    }
    double now = core->scheduler.now();
    core->record(AdLoadRecord{AdFormat::Banner, unitId_, now, size_, position_, std::nullopt});
    // Cleared at once, so during a reload the banner leaves screenBanners() and refuses clicks
    // until the loaded event fires.
    loaded_.store(false);
    double at = now + std::max(0.0, s.loadLatency);

    // Same order of checks as for full-screen loads. Each failure posts a single event and
    // returns, so no paid or click events follow it.
    if (unitId_.empty()) {
        post(at, "failed to load", fireFailed,
             {AdErrorCode::InvalidRequest, "The ad unit identifier is empty."});
        return;
    }
    if (beforeInit) {
        post(at, "failed to load", fireFailed,
             {AdErrorCode::NotInitialized, "The ad network is not initialised yet."});
        return;
    }
    if (s.loadError) {
        post(at, "failed to load", fireFailed, *s.loadError);
        return;
    }
    if (!s.fill) {
        post(at, "failed to load", fireFailed, {AdErrorCode::NoFill, "No fill."});
        return;
    }
    const AdEventFaults& f = s.faults;
    post(at, "loaded", fireLoaded);
    if (f.loadAnsweredTwice) post(at, "loaded (again)", fireLoaded);
    if (s.paid) {
        post(at, "paid", firePaid, {}, s.paidValue);
        if (f.paidTwice) post(at, "paid (again)", firePaid, {}, s.paidValue);
    }
    // With a person at the screen, the person's clicks are the only ones.
    if (s.clicks && !core->personDecides()) {
        // Times build on each other. A load at 10 s with latency 0.5, clickAfterSeconds 1 and
        // watchSeconds 5 is loaded at 10.5, opened at 11.5 and closed at 16.5.
        double opened = at + std::max(0.0, s.clickAfterSeconds);
        double closed = opened + std::max(0.0, s.watchSeconds);
        // With closedBeforeOpened, closed is posted ahead of opened for the same moment (11.5 in
        // the example) and the usual one at 16.5 is left out.
        if (f.closedBeforeOpened) post(opened, "closed", fireClosed);
        post(opened, "opened", fireOpened);
        if (f.openedTwice) post(opened, "opened (again)", fireOpened);
        if (!f.closedBeforeOpened) post(closed, "closed", fireClosed);
        if (f.closedTwice) post(closed, "closed (again)", fireClosed);
    }
}

// Reads the faults at the time of the click, not of the load. Opened and closed are both due now,
// with no watch time between them, and still go through post(), so destroy() can drop them.
bool SandboxBannerView::personClicks() {
    auto core = core_.lock();
    if (!core || destroyed_.load() || !visible_.load() || !loaded_.load()) return false;
    const AdEventFaults f = core->settingsFor(AdFormat::Banner).faults;
    double now = core->scheduler.now();
    engine::Log::trace("ad network: the player clicked " + describeAd(AdFormat::Banner, unitId_));
    if (f.closedBeforeOpened) post(now, "closed", fireClosed);
    post(now, "opened", fireOpened);
    if (f.openedTwice) post(now, "opened (again)", fireOpened);
    if (!f.closedBeforeOpened) post(now, "closed", fireClosed);
    if (f.closedTwice) post(now, "closed (again)", fireClosed);
    return true;
}

void SandboxBannerView::fireLoaded(SandboxBannerView& view, const AdError&, const AdValue&) {
    // Set before the handler is called, so a handler that asks isLoaded() gets true.
    view.loaded_.store(true);
    callCopied(view.mutex_, view.events_.onLoaded);
}

// Leaves loaded_ alone, as load() has already cleared it.
void SandboxBannerView::fireFailed(SandboxBannerView& view, const AdError& error, const AdValue&) {
    callCopied(view.mutex_, view.events_.onFailedToLoad, error);
}

void SandboxBannerView::fireOpened(SandboxBannerView& view, const AdError&, const AdValue&) {
    callCopied(view.mutex_, view.events_.onOpened);
}

void SandboxBannerView::fireClosed(SandboxBannerView& view, const AdError&, const AdValue&) {
    callCopied(view.mutex_, view.events_.onClosed);
}

void SandboxBannerView::firePaid(SandboxBannerView& view, const AdError&, const AdValue& value) {
    callCopied(view.mutex_, view.events_.onPaid, value);
}

} // namespace platform::detail
