// App-open advertisements. The shared life of a full-screen ad is FullScreenAdManager's; this
// file holds the format's texts and its own rules: the load answer's start-up flags, the frame
// step's flags (backdrop, start-up flow, load, show, move on to the main menu), the expiry and
// the return-to-the-app rule.
#include "services/CSOpenAds.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "services/TextFormat.h"

#include <utility>

namespace {
constexpr double kOpenAdLifetimeHours = 4;
constexpr double kReturnGapSeconds = 30;
constexpr double kShowDelaySeconds = 0.2;

std::string openAdPaid(const platform::AdValue& value) {
    // Plain concatenation after the braces: log filters match this exact text.
    return "Received paid event. (currency: {0}, value: {1} " + value.currencyCode + ":" +
           std::to_string(value.valueMicros);
}

const services::detail::FullScreenAdFormat kAppOpen = [] {
    services::detail::FullScreenAdFormat f;
    f.name = "App-open ad";
    f.noun = "ad";
    f.openedWord = "presented";
    f.closedWord = "dismissed";
    f.opened = "Displayed app open ad";
    f.closed = "Closed app open ad";
    f.impression = "Recorded ad impression";
    f.failedToShow = "Failed to present the ad (reason: {0}) ";
    f.paidLine = &openAdPaid;
    f.day0Event = "D0_OpenAd_Imp";
    // Handlers go on just before the show, so only the ad on screen answers; it leaves the
    // hub's showing flag alone, and the next load waits for the frame step's flag.
    f.attachEventsOnLoad = false;
    f.onlyOnScreenAnswers = true;
    f.marksAdShowing = false;
    f.loadNextOnClose = false;
    // The load answer destroys the held ad (see takeLoadAnswer), not the load.
    f.destroyHeldBeforeLoad = false;
    return f;
}();

} // namespace

CSOpenAds::CSOpenAds() : FullScreenAdManager(kAppOpen), loadTime(services::utcNow()) {}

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
    takeAnswers();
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
    if (hub->EnableOpenAds) {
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
        shouldShowOpenAdOnAppStateChanged() && !hub->AdShowingAtTheMoment && hub->EnableOpenAds) {
        flg_showOpenAd = true;
        log("Showing OpenAd on State Changed.");
        return;
    }
    using services::boolText;
    std::string line = "Cannot Show Open Ads on State Changed." + boolText(ShowMultipleOpenAds);
    line += " : " + boolText(shouldShowOpenAdOnAppStateChanged());
    line += " : " + boolText(!hub->AdShowingAtTheMoment);
    line += " : " + boolText(hub->EnableOpenAds);
    log(line);
}

void CSOpenAds::LoadOpenAds() {
    if (!engine::checkMainThread("CSOpenAds::LoadOpenAds")) return;
    log("Loading Open Ads. ");
    beginLoad([this](platform::AdNetwork& network, CSUtility& hub, auto onLoaded) {
        _OpenAdID = hub.OpenAdID;
        platform::AdRequest request;
        network.loadAppOpen(_OpenAdID, services::detail::AdScreen::orientation, request,
                            std::move(onLoaded));
    });
}

void CSOpenAds::takeLoadAnswer(std::shared_ptr<platform::AppOpenAd> ad,
                               const std::optional<platform::AdError>& error) {
    // The held ad makes way for the answer; the one on screen is spared until it is dismissed.
    if (book_.mayDestroy(Openad)) Openad->destroy();
    CSUtility* hub = CSUtility::Instance();
    if (error) {
        log("Failed to load the open ad. (reason: {0}) " + error->message);
        // A destroyed ad is not available: without this the rule would count it as held.
        release();
        if (hub && hub->AdsSDKInitialized) {
            if (onStartUpScene()) flg_stopSceneWaitCoroutines = true;
        } else {
            flg_LoadOpenAd = true;
        }
        return;
    }
    // An answer without an error is taken as it comes, even one without an ad: nothing is
    // held then, and a start-up show that follows finds nothing available and moves on.
    if (ad)
        hold(std::move(ad));
    else
        release();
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
    attachEvents();
    setBackdrop(true);
    startRoutine(showAfterDelay());
}

engine::Routine CSOpenAds::showAfterDelay() {
    co_await engine::WaitRealSeconds{kShowDelaySeconds};
    log("Test OpenAdInternal");
    if (heldAdCanShow()) {
        showHeldAd();
        co_return;
    }
    log("Cannot Show OpenAd, Either its Null of Its Not Loaded.");
    // No ad will come to take the backdrop down: do it here, unless one is on screen.
    if (!book_.onScreen) setBackdrop(false);
}

void CSOpenAds::afterClosed(const std::shared_ptr<platform::AppOpenAd>& shown) {
    if (Openad == shown) release();
    isShowingOpenAd = false;
    if (ShowMultipleOpenAds) flg_LoadOpenAd = true;
    OpenAdDismissed = true;
}

void CSOpenAds::afterFailedToShow(const std::shared_ptr<platform::AppOpenAd>& shown) {
    if (Openad == shown) release();
    book_.offScreen();
    // Not presented after all (a presented event may have come first).
    isShowingOpenAd = false;
    flg_LoadOpenAd = true;
    OpenAdDismissed = true;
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
