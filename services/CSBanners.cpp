// Banners. Each show makes a fresh view and each hide destroys it; the views' answers are only
// queued by the handlers and applied by the frame step on the main thread.
#include "services/CSBanners.h"

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/Singleton.h"
#include "services/TextFormat.h"
#include "services/detail/AdHandlers.h"

using services::detail::AdEvent;
using services::detail::AdEventKind;

namespace {
constexpr int kSmall = 0;
constexpr int kBig = 1;
} // namespace

CSBanners* CSBanners::Instance() {
    return services::findInstance(instance_, true);
}

void CSBanners::awake() {
    if (!instance_.get()) Instance();
}

void CSBanners::onDestroy() {
    destroyView(SimplebannerView);
    destroyView(BigBannerView);
}

void CSBanners::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

void CSBanners::destroyView(std::shared_ptr<platform::BannerView>& view) {
    if (!view) return;
    view->clearEvents();
    view->destroy();
    view = nullptr;
}

void CSBanners::ShowBanner(platform::AdSize adSize, platform::AdPosition bannerPosition,
                           bool overRideFirebaseSize) {
    if (!engine::checkMainThread("CSBanners::ShowBanner")) return;
    bannerHideCallSent = false;
    log("Banner Size is Adaptive:" + services::boolText(isBannerAdaptive) +
        " Unless it is Overridden: Override Value is " + services::boolText(overRideFirebaseSize));
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !static_cast<bool>(hub->AdsSDKInitialized)) {
        // Only the fact is kept: initialisation shows the banner at the current size and
        // position, not at this call's.
        bannerCalledBeforeInit = true;
        log("SDK is not Initialized. Make sure you have called init funtion.");
        return;
    }
    CurrentSimpleBannerSize = adSize;
    CurrentSimpleBannerPosition = bannerPosition;
    if (isBannerAdaptive && !overRideFirebaseSize) {
        CurrentSimpleBannerSize =
            platform::AdSize::anchoredAdaptive(services::detail::AdScreen::width);
        log("Showing Adaptive Banner");
    } else {
        log("Showing Custom Size Banner");
    }
    destroyView(SimplebannerView);
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network) {
        log("Banner not shown: the advertising client is absent.");
        return;
    }
    std::string unitId = hub->SimpleBannerId;
    SimplebannerView =
        network->createBanner(unitId, CurrentSimpleBannerSize, CurrentSimpleBannerPosition);
    if (!SimplebannerView) return;
    smallSerial_ = nextSerial_++;
    SimpleBannerRequest = platform::AdRequest{};
    SimplebannerView->setEvents(
        services::detail::inboxBannerEvents(inbox_.address(), smallSerial_, kSmall));
    SimplebannerView->load(SimpleBannerRequest);
}

void CSBanners::hideBanner() {
    if (!engine::checkMainThread("CSBanners::hideBanner")) return;
    bannerHideCallSent = true;
    if (SimplebannerView) {
        destroyView(SimplebannerView);
        smallSerial_ = 0;
        log("Hiding BannerAds");
    }
}

void CSBanners::showBigBanner(platform::AdPosition bigBannerPosition) {
    if (!engine::checkMainThread("CSBanners::showBigBanner")) return;
    bigBannerHideCallSent = false;
    CurrentBigBannerPosition = bigBannerPosition;
    CSUtility* hub = CSUtility::Instance();
    if (!hub || !static_cast<bool>(hub->AdsSDKInitialized)) {
        log("SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    destroyView(BigBannerView);
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network) {
        log("Big banner not shown: the advertising client is absent.");
        return;
    }
    std::string unitId = hub->BigBanner_Id;
    BigBannerView = network->createBanner(unitId, platform::AdSize::mediumRectangle(),
                                          CurrentBigBannerPosition);
    if (!BigBannerView) return;
    bigSerial_ = nextSerial_++;
    BigBannerRequest = platform::AdRequest{};
    BigBannerView->setEvents(
        services::detail::inboxBannerEvents(inbox_.address(), bigSerial_, kBig));
    BigBannerView->load(BigBannerRequest);
}

void CSBanners::hideBigBanner() {
    if (!engine::checkMainThread("CSBanners::hideBigBanner")) return;
    bigBannerHideCallSent = true;
    if (BigBannerView) {
        destroyView(BigBannerView);
        bigSerial_ = 0;
        log("Hiding BigBannerAds: ");
    }
}

void CSBanners::handle(AdEvent& e) {
    std::uint64_t current = e.slot == kSmall ? smallSerial_ : bigSerial_;
    if (e.serial == 0 || e.serial != current) {
        log(std::string(e.slot == kSmall ? "Banner" : "Big banner") +
            " event ignored: its banner view was hidden or replaced.");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    bool day0 = hub && static_cast<bool>(hub->isDay0);
    std::string message = e.error ? e.error->message : std::string();
    if (e.slot == kSmall) {
        switch (e.kind) {
        case AdEventKind::Loaded:
            log("BannerHandleAdLoaded event received");
            if (bannerHideCallSent) {
                hideBanner();
                bannerHideCallSent = false;
            }
            return;
        case AdEventKind::FailedToLoad:
            log("BannerHandleFailedToReceiveAd event received with message: " + message);
            CSFirebase::Instance()->logSimpleEvent("SDK_BannerFailedtoLoad");
            return;
        case AdEventKind::Opened:
            log("BannerHandleAdOpened event received");
            return;
        case AdEventKind::Closed:
            log("BannerHandleAdClosed event received");
            return;
        case AdEventKind::Paid:
            if (day0) hub->logSimpleEvent("D0_Banner_Imp");
            return;
        default:
            return;
        }
    }
    switch (e.kind) {
    case AdEventKind::Loaded:
        log("BigBannerHandleAdLoaded event received");
        if (bigBannerHideCallSent) {
            hideBigBanner();
            bigBannerHideCallSent = false;
        }
        if (bannerHideCallSent) {
            hideBanner();
            bannerHideCallSent = false;
        }
        return;
    case AdEventKind::FailedToLoad:
        log("BigBannerHandleFailedToReceiveAd event received with message: " + message);
        CSFirebase::Instance()->logSimpleEvent("BigBanerFailedtoLoad");
        return;
    case AdEventKind::Opened:
        log("BigBannerHandleAdOpened event received");
        return;
    case AdEventKind::Closed:
        log("BannerHandleAdClosed event received");
        return;
    case AdEventKind::Paid:
        if (day0) hub->logSimpleEvent("D0_BigBanner_Imp");
        return;
    default:
        return;
    }
}

void CSBanners::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
}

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
