// Banners. Each show makes a fresh view and each hide destroys it; the views' answers are only
// queued by the handlers and applied by the frame step on the main thread.
#include "services/CSBanners.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/Singleton.h"
#include "services/TextFormat.h"
#include "services/detail/AdHandlers.h"

using services::detail::AdEvent;
using services::detail::AdEventKind;

/// What sets the small and the big banner apart: their log texts and analytics events.
struct BannerTexts {
    // Travels with every event of a view, and bannerOf turns it back into the banner: 0 is the
    // small one, 1 the big one.
    int slot;
    const char* name; // in the manager's own notes
    const char* loaded;
    const char* failedToLoad; // followed by the error's message
    const char* failedEvent;
    const char* opened;
    const char* closed; // the same text for both, as integrators know it
    // Sent on a Paid event, and only while the hub's isDay0 is set.
    const char* day0Event;
    const char* hiding;
};

namespace {

// The values are matched to the fields by position. Nearly all are plain strings, so two swapped
// entries would compile and send the wrong text or event.
constexpr BannerTexts kSmallBanner{0,
                                   "Banner",
                                   "BannerHandleAdLoaded event received",
                                   "BannerHandleFailedToReceiveAd event received with message: ",
                                   "SDK_BannerFailedtoLoad",
                                   "BannerHandleAdOpened event received",
                                   "BannerHandleAdClosed event received",
                                   "D0_Banner_Imp",
                                   "Hiding BannerAds"};
// Event names reach analytics exactly as spelled here, so changing a letter would start a separate
// event there.
constexpr BannerTexts kBigBanner{1,
                                 "Big banner",
                                 "BigBannerHandleAdLoaded event received",
                                 "BigBannerHandleFailedToReceiveAd event received with message: ",
                                 "BigBanerFailedtoLoad",
                                 "BigBannerHandleAdOpened event received",
                                 "BannerHandleAdClosed event received",
                                 "D0_BigBanner_Imp",
                                 "Hiding BigBannerAds: "};

} // namespace

// The result holds references to this manager's fields. It can be passed by value, and a write
// such as b.serial = 0 still changes the manager, but it must not outlive it.
CSBanners::Banner CSBanners::small() {
    return {SimplebannerView, bannerHideCallSent, SimpleBannerRequest, smallSerial_, kSmallBanner};
}

CSBanners::Banner CSBanners::big() {
    return {BigBannerView, bigBannerHideCallSent, BigBannerRequest, bigSerial_, kBigBanner};
}

// Any slot other than 0 is taken as the big banner, so a third banner would need its own case
// here.
CSBanners::Banner CSBanners::bannerOf(int slot) {
    return slot == kSmallBanner.slot ? small() : big();
}

CSBanners* CSBanners::Instance() {
    return services::findInstance(instance_, true);
}

void CSBanners::awake() {
    if (!instance_.get()) Instance();
}

// Both views are taken down with the manager, so no banner stays on screen without an owner to
// hide it.
void CSBanners::onDestroy() {
    destroyView(SimplebannerView);
    destroyView(BigBannerView);
}

void CSBanners::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

// Events are cleared before the destroy, so whatever the view reports while going down no longer
// reaches the inbox. The pointer comes in by reference and ends up null, which makes a second call
// harmless.
void CSBanners::destroyView(std::shared_ptr<platform::BannerView>& view) {
    if (!view) return;
    view->clearEvents();
    view->destroy();
    view = nullptr;
}

void CSBanners::ShowBanner(platform::AdSize adSize, platform::AdPosition bannerPosition,
                           bool overRideFirebaseSize) {
    if (!engine::checkMainThread("CSBanners::ShowBanner")) return;
    // Cleared before the initialisation check, so even a request that comes too early cancels an
    // older hide.
    bannerHideCallSent = false;
    log("Banner Size is Adaptive:" + services::boolText(isBannerAdaptive) +
        " Unless it is Overridden: Override Value is " + services::boolText(overRideFirebaseSize));
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !hub->AdsSDKInitialized) {
        // Only the fact is kept: initialisation shows the banner at the current size and
        // position, not at this call's.
        bannerCalledBeforeInit = true;
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    CurrentSimpleBannerSize = adSize;
    CurrentSimpleBannerPosition = bannerPosition;
    // With adaptive banners on and no override, the caller's adSize is replaced by one built from
    // the screen width. With the override true, or adaptive off, adSize stays as given.
    if (isBannerAdaptive && !overRideFirebaseSize) {
        CurrentSimpleBannerSize =
            platform::AdSize::anchoredAdaptive(services::detail::AdScreen::width);
        log("Showing Adaptive Banner");
    } else {
        log("Showing Custom Size Banner");
    }
    createView(small(), hub->SimpleBannerId, CurrentSimpleBannerSize, CurrentSimpleBannerPosition);
}

// The old view goes first, before the network is looked up, so a show that fails for lack of a
// client leaves no banner rather than the previous one.
void CSBanners::createView(Banner b, const std::string& unitId, platform::AdSize size,
                           platform::AdPosition position) {
    destroyView(b.view);
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network) {
        log(std::string(b.texts.name) + " not shown: the advertising client is absent.");
        return;
    }
    b.view = network->createBanner(unitId, size, position);
    if (!b.view) return;
    // Both banners draw from one counter that starts at 1, which keeps 0 free for "no view".
    // Showing small, big, then small again gives 1, 2 and 3; an event still queued with 1 no
    // longer matches and is ignored.
    b.serial = nextSerial_++;
    b.request = platform::AdRequest{};
    // The handlers are attached before load, so an answer that comes back at once is not missed.
    b.view->setEvents(
        services::detail::inboxBannerEvents(inbox_.address(), b.serial, b.texts.slot));
    b.view->load(b.request);
}

// The flag is set even when there is no view, which records the wish to hide; the log line appears
// only if something was really taken down.
void CSBanners::removeView(Banner b) {
    b.hideCallSent = true;
    if (b.view) {
        destroyView(b.view);
        // With the serial at 0, events of this view that are still in the inbox are refused by
        // handle.
        b.serial = 0;
        log(b.texts.hiding);
    }
}

void CSBanners::hideBanner() {
    if (!engine::checkMainThread("CSBanners::hideBanner")) return;
    removeView(small());
}

// Unlike ShowBanner, a call before initialisation sets no flag for a later show. Only the position
// is kept, so the caller has to ask again.
void CSBanners::showBigBanner(platform::AdPosition bigBannerPosition) {
    if (!engine::checkMainThread("CSBanners::showBigBanner")) return;
    bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !hub->AdsSDKInitialized) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    createView(big(), hub->BigBanner_Id, platform::AdSize::mediumRectangle(),
               CurrentBigBannerPosition);
}

void CSBanners::hideBigBanner() {
    if (!engine::checkMainThread("CSBanners::hideBigBanner")) return;
    removeView(big());
}

void CSBanners::handle(AdEvent& e) {
    Banner b = bannerOf(e.slot);
    // The test for 0 is needed by itself: after a hide the banner's own serial is 0, and an event
    // carrying 0 would otherwise count as a match.
    if (e.serial == 0 || e.serial != b.serial) {
        log(std::string(b.texts.name) + " event ignored: its banner view was hidden or replaced.");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    switch (e.kind) {
    case AdEventKind::Loaded:
        log(b.texts.loaded);
        // A hide that came while the view was loading takes the loaded banner down again.
        if (b.hideCallSent) {
            removeView(b);
            // removeView has just set the flag again, so it must be cleared after that call, not
            // before.
            b.hideCallSent = false;
        }
        // The big banner's answer also settles a hide of the small one.
        if (&b.texts == &kBigBanner && bannerHideCallSent) {
            hideBanner();
            bannerHideCallSent = false;
        }
        return;
    case AdEventKind::FailedToLoad:
        // An event without error details still logs the fixed text, with nothing after it.
        log(b.texts.failedToLoad + (e.error ? e.error->message : std::string()));
        CSFirebase::Instance()->logSimpleEvent(b.texts.failedEvent);
        return;
    case AdEventKind::Opened:
        log(b.texts.opened);
        return;
    case AdEventKind::Closed:
        log(b.texts.closed);
        return;
    // The day-0 impression is counted on this event, not on Loaded, so a banner that loaded
    // without a Paid event is not counted.
    case AdEventKind::Paid:
        if (hub && hub->isDay0) hub->logSimpleEvent(b.texts.day0Event);
        return;
    default:
        return;
    }
}

// Each event is checked against the current serial in turn, so a hide caused by one event also
// discards later events of that view in the same batch.
void CSBanners::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
}

// The views, requests and serials are not registered: they belong to one live view and a new show
// sets them afresh.
void CSBanners::reflect(engine::ComponentBuilder<CSBanners>& t) {
    CRINDLE_FIELD(t, bannerCalledBeforeInit);
    CRINDLE_FIELD(t, bannerHideCallSent);
    CRINDLE_FIELD(t, bigBannerHideCallSent);
    CRINDLE_FIELD(t, CurrentSimpleBannerSize);
    CRINDLE_FIELD(t, CurrentSimpleBannerPosition);
    CRINDLE_FIELD(t, CurrentBigBannerPosition);
    CRINDLE_FIELD(t, isBannerAdaptive);
    CRINDLE_METHOD(t, hideBanner);
    CRINDLE_METHOD(t, showBigBanner);
    CRINDLE_METHOD(t, hideBigBanner);
}
