// Interstitials. The shared life of a full-screen ad is FullScreenAdManager's; this file holds
// the format's texts, the show checks and the caller's closed action.
#include "services/CSInterestitials.h"

#include "engine/registry/Registry.h"

namespace {

std::string interPaid(const platform::AdValue& value) {
    return services::detail::paidText("InterHandleAdOnAdPaid event received", value);
}

// Built once by a lambda that is called on the spot. Only texts, event names and the paid-line
// function are set; behaviour flags such as loadNextOnClose keep the defaults of
// FullScreenAdFormat.
const services::detail::FullScreenAdFormat kInterstitial = [] {
    services::detail::FullScreenAdFormat f;
    f.name = "Interstitial";
    f.loadFailed = "InterHandleFailedToReceiveAd event received with message: ";
    f.loadEmpty[0] = "InterHandleFailedToReceiveAd event received";
    f.loadEmpty[1] = "Interestitial is Null";
    f.loaded = "InterHandleAdLoaded event received";
    f.opened = "InterHandleAdOpening event received";
    f.openedEvent = "InterestitialShown";
    f.closed = "InterHandleAdClosed event received";
    f.impression = "InterHandleAdRecorded event received";
    f.clicked = "InterHandleAdClicked event received";
    f.clickedEvent = "InterestitialClicked";
    f.failedToShow = "InterHandleAdFailedToShowAd event received with error: ";
    f.paidLine = &interPaid;
    f.day0Event = "D0_Inter_Imp";
    return f;
}();

} // namespace

CSInterestitials::CSInterestitials() : FullScreenAdManager(kInterstitial) {}

bool CSInterestitials::ShowInterestitial(std::function<void()> InterestitialAdClosedEvent) {
    if (!engine::checkMainThread("CSInterestitials::ShowInterestitial")) return false;
    // Stored before the checks below, so the action stays in place even when this call returns
    // false. An empty action leaves the earlier one untouched.
    if (InterestitialAdClosedEvent) InterAdClosedCallBack = std::move(InterestitialAdClosedEvent);
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !hub->AdsSDKInitialized) {
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return false;
    }
    // Tested before the held ad is looked at, so a call made too early returns without starting a
    // load.
    if (!hub->canShowInterBecauseOfTimeCheck()) {
        log("Cannot Show Ads because of time.");
        return false;
    }
    if (heldAdCanShow()) {
        showHeldAd();
        return true;
    }
    log("Inter Ad Failed to Show.");
    // The load serves a later call: this one still returns false, and the new ad is not shown by
    // itself when it arrives.
    loadInterestitials();
    return false;
}

void CSInterestitials::loadInterestitials() {
    if (!engine::checkMainThread("CSInterestitials::loadInterestitials")) return;
    // beginLoad supplies the network, the hub and the completion handler; this lambda adds only
    // the interstitial's own call, with a fresh request for each load. The handler is moved
    // because it is handed over once.
    beginLoad([this](platform::AdNetwork& network, CSUtility& hub, auto onLoaded) {
        Interrequest = platform::AdRequest{};
        network.loadInterstitial(hub.Interestitial_Id, Interrequest, std::move(onLoaded));
    });
}

void CSInterestitials::afterClosed(const std::shared_ptr<platform::InterstitialAd>&) {
    // Only raises the flag; update() runs the action. With no action stored the flag stays down
    // and the close needs nothing more.
    if (InterAdClosedCallBack) CallInterAdClosedEvent = true;
}

void CSInterestitials::update() {
    // Taken before the flag is tested, so a close handled in this call has its action run in the
    // same frame step.
    takeAnswers();
    if (CallInterAdClosedEvent) {
        log("Calling Inter Ad Closed Custom Event.");
        // Lowered before the action runs, so each raised flag leads to one run, and a flag raised
        // during the action is kept for the next frame.
        CallInterAdClosedEvent = false;
        services::detail::runStoredAction(InterAdClosedCallBack);
    }
}

void CSInterestitials::reflect(engine::ComponentBuilder<CSInterestitials>& t) {
    CRINDLE_FIELD(t, CallInterAdClosedEvent);
    CRINDLE_METHOD(t, loadInterestitials);
}
