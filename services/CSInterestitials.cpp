// Interstitials. Outside answers are only queued by the handlers; the frame step applies them
// on the main thread in arrival order and then runs the caller's closed action.
#include "services/CSInterestitials.h"

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/detail/AdHandlers.h"

using services::detail::AdEvent;
using services::detail::AdEventKind;

CSInterestitials* CSInterestitials::Instance() {
    return services::findInstance(instance_, false);
}

void CSInterestitials::awake() {
    if (!instance_.get()) Instance();
}

void CSInterestitials::onDestroy() {
    if (book_.mayDestroy(interstitial)) interstitial->destroy();
}

void CSInterestitials::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

bool CSInterestitials::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    if (!engine::checkMainThread("CSInterestitials::ShowInterestitial")) return false;
    if (InterestitialAdClosedEvent) InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !static_cast<bool>(hub->AdsSDKInitialized)) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return false;
    }
    if (!hub->canShowInterBecauseOfTimeCheck()) {
        log("Cannot Show Ads because of time.");
        return false;
    }
    if (interstitial && interstitial->canShow()) {
        book_.putOnScreen(interstitial);
        interstitial->show();
        return true;
    }
    log("Inter Ad Failed to Show.");
    loadInterestitials();
    return false;
}

void CSInterestitials::loadInterestitials() {
    if (!engine::checkMainThread("CSInterestitials::loadInterestitials")) return;
    // The reference stays until the load answers; a destroyed ad cannot be shown.
    if (book_.mayDestroy(interstitial)) interstitial->destroy();
    Interrequest = platform::AdRequest{};
    platform::AdNetwork* network = services::detail::adNetwork();
    CSUtility* hub = CSUtility::Instance();
    if (!network || !hub) {
        log("Interstitial not loaded: the advertising client or the hub is absent.");
        return;
    }
    network->loadInterstitial(hub->Interestitial_Id, Interrequest,
                              services::detail::inboxLoadAnswer<platform::InterstitialAd>(
                                  inbox_.address(), book_.beginLoad()));
}

void CSInterestitials::onLoadAnswer(AdEvent& e) {
    auto ad = std::static_pointer_cast<platform::InterstitialAd>(e.ad);
    if (!book_.acceptLoadAnswer(e.serial)) {
        log("Interstitial load answer ignored: a later load has answered already.");
        if (ad && ad != interstitial && ad != book_.onScreen) ad->destroy();
        return;
    }
    if (e.error) {
        log("InterHandleFailedToReceiveAd event received with message: " + e.error->message);
        interstitial = nullptr;
        book_.release();
        return;
    }
    if (!ad) {
        log("InterHandleFailedToReceiveAd event received");
        log("Interestitial is Null");
        interstitial = nullptr;
        book_.release();
        return;
    }
    if (book_.mayDestroy(interstitial)) interstitial->destroy();
    interstitial = ad;
    std::uint64_t serial = book_.hold();
    log("InterHandleAdLoaded event received");
    interstitial->setEvents(services::detail::inboxEvents(inbox_.address(), serial));
}

void CSInterestitials::handle(AdEvent& e) {
    if (e.kind == AdEventKind::LoadAnswered) return onLoadAnswer(e);
    if (!book_.wasShown(e.serial) && !book_.isHeld(e.serial)) {
        log("Interstitial event ignored: its advertisement is no longer held.");
        return;
    }
    bool onScreen = book_.isOnScreen(e.serial);
    CSUtility* hub = CSUtility::Instance();
    switch (e.kind) {
    case AdEventKind::Opened:
        if (!onScreen || book_.opened) {
            log("Interstitial opened event ignored: the advertisement is not being shown.");
            return;
        }
        book_.opened = true;
        log("InterHandleAdOpening event received");
        if (hub) {
            hub->lastAdShownTime = services::utcNow();
            hub->AdShowingAtTheMoment = true;
        }
        CSFirebase::Instance()->logSimpleEvent("InterestitialShown");
        return;
    case AdEventKind::Closed:
        if (!onScreen) {
            log("Interstitial closed event ignored: the advertisement is not being shown.");
            return;
        }
        log("InterHandleAdClosed event received");
        if (hub) hub->lastAdShownTime = services::utcNow();
        // Off the screen first, so that the load below destroys the spent ad.
        book_.offScreen();
        loadInterestitials();
        if (hub) hub->AdShowingAtTheMoment = false;
        if (InterAdClosedCallBack) CallInterAdClosedEvent = true;
        return;
    case AdEventKind::Impression:
        log("InterHandleAdRecorded event received");
        return;
    case AdEventKind::Clicked:
        log("InterHandleAdClicked event received");
        CSFirebase::Instance()->logSimpleEvent("InterestitialClicked");
        return;
    case AdEventKind::FailedToShow:
        log("InterHandleAdFailedToShowAd event received with error: " +
            (e.error ? e.error->message : std::string()));
        // It never reached the screen: no closed event will follow.
        if (onScreen && !book_.opened) book_.offScreen();
        return;
    case AdEventKind::Paid:
        if (onScreen && book_.paid) {
            log("Interstitial paid event ignored: this impression was already paid.");
            return;
        }
        if (onScreen) book_.paid = true;
        log(services::detail::paidText("InterHandleAdOnAdPaid event received", e.value));
        if (hub && static_cast<bool>(hub->isDay0)) hub->logSimpleEvent("D0_Inter_Imp");
        return;
    default:
        return;
    }
}

void CSInterestitials::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
    if (CallInterAdClosedEvent) {
        log("Calling Inter Ad Closed Custom Event.");
        // Taken out before it runs, so an action that asks for the next interstitial with its
        // own closed action keeps that one stored.
        std::function<void()> action = std::move(InterAdClosedCallBack);
        InterAdClosedCallBack = nullptr;
        CallInterAdClosedEvent = false;
        if (action) action();
    }
}

void CSInterestitials::reflect(engine::ComponentBuilder<CSInterestitials>& t) {
    CRINDLE_FIELD(t, CallInterAdClosedEvent);
    CRINDLE_METHOD(t, loadInterestitials);
}
