// App-open advertisements. Handlers only queue the answers; the frame step applies them and
// then works through the flags: backdrop, start-up flow, load, show, move on to the main menu.
#include "services/CSOpenAds.h"

#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/TextFormat.h"
#include "services/detail/AdHandlers.h"

#include <utility>

using services::detail::AdEvent;
using services::detail::AdEventKind;

namespace {
constexpr double kOpenAdLifetimeHours = 4;
constexpr double kReturnGapSeconds = 30;
constexpr double kShowDelaySeconds = 0.2;
} // namespace

CSOpenAds* CSOpenAds::Instance() {
    return services::findInstance(instance_, false);
}

CSOpenAds::CSOpenAds() : loadTime(services::utcNow()) {}

void CSOpenAds::awake() {
    if (!instance_.get()) Instance();
}

void CSOpenAds::onDestroy() {
    if (book_.mayDestroy(Openad)) Openad->destroy();
}

void CSOpenAds::log(const std::string& msg) {
    services::detail::hubLog(msg);
}

bool CSOpenAds::onStartUpScene() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return false;
    std::string active = hub->currentActiveSceneName;
    std::string splash = hub->SplashSceneName;
    return active == splash;
}

void CSOpenAds::setBackdrop(bool active) {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    engine::Ref<engine::GameObject> backdrop = hub->OpenAdBG;
    if (auto* bg = backdrop.get()) bg->setActive(active);
}

void CSOpenAds::loadMainMenu() {
    CSUtility* hub = CSUtility::Instance();
    auto* rt = engine::Runtime::currentOrNull();
    if (!hub || !rt) return;
    if (mainMenuRequested_) {
        log("Main menu already requested by the start-up flow; not loaded again.");
        return;
    }
    mainMenuRequested_ = true;
    std::string menu = hub->MainMenuSceneName;
    if (!rt->scenes().loadSceneAsync(menu))
        log("Cannot load the main menu scene '" + menu + "': it is not in the scene list.");
}

namespace {
/// Tests a flag and clears it.
bool take(bool& flag) {
    return std::exchange(flag, false);
}
} // namespace

void CSOpenAds::update() {
    for (AdEvent& e : inbox_.drain())
        handle(e);
    if (take(OpenAdDismissed)) setBackdrop(false);
    if (take(CallFromFirebase_StartOpenAdFuntionality)) {
        startSceneWaitCoroutine();
        startUpStep();
    }
    if (take(flg_LoadOpenAd)) LoadOpenAds();
    if (take(flg_showOpenAd)) showOpenAds();
    if (take(flg_stopSceneWaitCoroutines)) {
        stopSceneWaitCoroutines();
        loadMainMenu();
    }
}

void CSOpenAds::startUpStep() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    if (static_cast<bool>(hub->EnableOpenAds)) {
        if (!IsOpenAdAvailable()) {
            flg_LoadOpenAd = true;
            log("Call sent to load OpenAds.");
        }
        return;
    }
    if (onStartUpScene()) {
        flg_stopSceneWaitCoroutines = true;
        log("Open Ads are disabled. Cannot Show.");
    }
}

void CSOpenAds::startSceneWaitCoroutine() {
    // One wait at a time: a second start replaces the first.
    stopSceneWaitCoroutines();
    AdWaitCoroutine = startRoutine(maxWaitRoutine());
}

void CSOpenAds::stopSceneWaitCoroutines() {
    if (AdWaitCoroutine) stopRoutine(AdWaitCoroutine);
    AdWaitCoroutine = {};
}

engine::Routine CSOpenAds::maxWaitRoutine() {
    co_await engine::WaitSeconds{maxWaitToShowOpenAd};
    AdWaitCoroutine = {};
    if (onStartUpScene()) {
        log("Scene Switched after Waiting for Ad.");
        loadMainMenu();
    }
}

bool CSOpenAds::IsOpenAdAvailable() {
    if (!engine::checkMainThread("CSOpenAds::IsOpenAdAvailable")) return false;
    double hours = services::secondsBetween(loadTime, services::utcNow()) / 3600.0;
    log("IsOpenAdAvailable Values: " + services::numberText(hours));
    log(Openad ? "OpenAd is not Null." : "OpenAd is Null.");
    return Openad && hours < kOpenAdLifetimeHours;
}

bool CSOpenAds::shouldShowOpenAdOnAppStateChanged() {
    if (!engine::checkMainThread("CSOpenAds::shouldShowOpenAdOnAppStateChanged")) return false;
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return false;
    services::TimePoint last = hub->lastAdShownTime;
    double seconds = services::secondsBetween(last, services::utcNow());
    log("LastAdShow Time: " + services::numberText(seconds));
    return seconds > kReturnGapSeconds;
}

void CSOpenAds::checkForOpenAdsOnStateChanged(bool focus) {
    if (!engine::checkMainThread("CSOpenAds::checkForOpenAdsOnStateChanged")) return;
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    if (focus && showOpenAds3rdPartyDependancy && ShowMultipleOpenAds &&
        shouldShowOpenAdOnAppStateChanged() && !static_cast<bool>(hub->AdShowingAtTheMoment) &&
        static_cast<bool>(hub->EnableOpenAds)) {
        flg_showOpenAd = true;
        log("Showing OpenAd on State Changed.");
        return;
    }
    using services::boolText;
    std::string line = "Cannot Show Open Ads on State Changed." + boolText(ShowMultipleOpenAds);
    line += " : " + boolText(shouldShowOpenAdOnAppStateChanged());
    line += " : " + boolText(!static_cast<bool>(hub->AdShowingAtTheMoment));
    line += " : " + boolText(static_cast<bool>(hub->EnableOpenAds));
    log(line);
}

void CSOpenAds::LoadOpenAds() {
    if (!engine::checkMainThread("CSOpenAds::LoadOpenAds")) return;
    log("Loading Open Ads. ");
    CSUtility* hub = CSUtility::Instance();
    platform::AdNetwork* network = services::detail::adNetwork();
    if (!network || !hub) {
        log("App-open ad not loaded: the advertising client or the hub is absent.");
        return;
    }
    _OpenAdID = static_cast<std::string>(hub->OpenAdID);
    platform::AdRequest request;
    network->loadAppOpen(_OpenAdID, services::detail::AdScreen::orientation, request,
                         services::detail::inboxLoadAnswer<platform::AppOpenAd>(inbox_.address(),
                                                                                book_.beginLoad()));
}

void CSOpenAds::onLoadAnswer(AdEvent& e) {
    auto ad = std::static_pointer_cast<platform::AppOpenAd>(e.ad);
    if (!book_.acceptLoadAnswer(e.serial)) {
        log("App-open ad load answer ignored: a later load has answered already.");
        if (ad && ad != Openad && ad != book_.onScreen) ad->destroy();
        return;
    }
    // The held ad makes way for the answer; the one on screen is spared until it is dismissed.
    if (book_.mayDestroy(Openad)) Openad->destroy();
    CSUtility* hub = CSUtility::Instance();
    if (e.error) {
        log("Failed to load the open ad. (reason: {0}) " + e.error->message);
        // A destroyed ad is not available: without this the rule would count it as held.
        Openad = nullptr;
        book_.release();
        if (hub && static_cast<bool>(hub->AdsSDKInitialized)) {
            if (onStartUpScene()) flg_stopSceneWaitCoroutines = true;
        } else {
            flg_LoadOpenAd = true;
        }
        return;
    }
    // An answer without an error is taken as it comes, even one without an ad: nothing is
    // held then, and a start-up show that follows finds nothing available and moves on.
    Openad = ad;
    if (ad)
        book_.hold();
    else
        book_.release();
    loadTime = services::utcNow();
    if (onStartUpScene() && !openAdIsShownOnceOnStart) {
        flg_stopSceneWaitCoroutines = true;
        openAdIsShownOnceOnStart = true;
        flg_showOpenAd = true;
    }
}

void CSOpenAds::showOpenAds() {
    if (!engine::checkMainThread("CSOpenAds::showOpenAds")) return;
    if (!IsOpenAdAvailable()) {
        log("Open Ad is not Available at the moment.");
        return;
    }
    log("Open Ad Show call Started.");
    if (isShowingOpenAd) {
        log("Open Ad Not Available, Already Showing. Returning.");
        return;
    }
    // Removed first, so that each handler is attached once.
    Openad->clearEvents();
    Openad->setEvents(services::detail::inboxEvents(inbox_.address(), book_.heldAd));
    setBackdrop(true);
    startRoutine(showAfterDelay());
}

engine::Routine CSOpenAds::showAfterDelay() {
    co_await engine::WaitRealSeconds{kShowDelaySeconds};
    log("Test OpenAdInternal");
    if (Openad && Openad->canShow()) {
        book_.putOnScreen(Openad);
        Openad->show();
        co_return;
    }
    log("Cannot Show OpenAd, Either its Null of Its Not Loaded.");
    // No ad will come to take the backdrop down: do it here, unless one is on screen.
    if (!book_.onScreen) setBackdrop(false);
}

void CSOpenAds::handle(AdEvent& e) {
    if (e.kind == AdEventKind::LoadAnswered) return onLoadAnswer(e);
    // Only the ad on screen answers: handlers are attached to an ad just before it is shown.
    if (!book_.isOnScreen(e.serial)) {
        log("App-open ad event ignored: its advertisement is not being shown.");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    switch (e.kind) {
    case AdEventKind::Closed:
        log("Closed app open ad");
        if (Openad == book_.onScreen) {
            Openad = nullptr;
            book_.release();
        }
        book_.offScreen();
        isShowingOpenAd = false;
        if (hub) hub->lastAdShownTime = services::utcNow();
        if (ShowMultipleOpenAds) flg_LoadOpenAd = true;
        OpenAdDismissed = true;
        return;
    case AdEventKind::FailedToShow:
        log("Failed to present the ad (reason: {0}) " +
            (e.error ? e.error->message : std::string()));
        if (Openad == book_.onScreen) {
            Openad = nullptr;
            book_.release();
        }
        book_.offScreen();
        // Not presented after all (a presented event may have come first).
        isShowingOpenAd = false;
        flg_LoadOpenAd = true;
        OpenAdDismissed = true;
        return;
    case AdEventKind::Opened:
        if (book_.opened) {
            log("App-open ad presented event ignored: it was already presented.");
            return;
        }
        book_.opened = true;
        isShowingOpenAd = true;
        log("Displayed app open ad");
        return;
    case AdEventKind::Impression:
        log("Recorded ad impression");
        return;
    case AdEventKind::Paid:
        if (book_.paid) {
            log("App-open ad paid event ignored: this impression was already paid.");
            return;
        }
        book_.paid = true;
        log("Received paid event. (currency: {0}, value: {1} " + e.value.currencyCode + ":" +
            std::to_string(e.value.valueMicros));
        if (hub && static_cast<bool>(hub->isDay0)) hub->logSimpleEvent("D0_OpenAd_Imp");
        return;
    default:
        return;
    }
}

void CSOpenAds::reflect(engine::ComponentBuilder<CSOpenAds>& t) {
    CRINDLE_FIELD(t, isShowingOpenAd);
    CRINDLE_FIELD(t, OpenAdDismissed);
    CRINDLE_FIELD(t, _OpenAdID);
    CRINDLE_FIELD(t, ShowMultipleOpenAds);
    CRINDLE_FIELD(t, openAdIsShownOnceOnStart);
    CRINDLE_FIELD(t, maxWaitToShowOpenAd);
    CRINDLE_FIELD(t, showOpenAds3rdPartyDependancy);
    CRINDLE_FIELD(t, CallFromFirebase_StartOpenAdFuntionality);
    CRINDLE_FIELD(t, flg_LoadOpenAd);
    CRINDLE_FIELD(t, flg_showOpenAd);
    CRINDLE_FIELD(t, flg_stopSceneWaitCoroutines);
    CRINDLE_METHOD(t, checkForOpenAdsOnStateChanged);
    CRINDLE_METHOD(t, LoadOpenAds);
    CRINDLE_METHOD(t, showOpenAds);
    CRINDLE_METHOD(t, IsOpenAdAvailable);
    CRINDLE_METHOD(t, shouldShowOpenAdOnAppStateChanged);
    CRINDLE_METHOD(t, startSceneWaitCoroutine);
    CRINDLE_METHOD(t, stopSceneWaitCoroutines);
}
