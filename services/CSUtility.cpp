// The service hub: start-up (consent, analytics, the advertising client), the frame step that
// turns the outside services' flags into actions, the log function and the forwarding calls.
#include "services/CSUtility.h"

#include "engine/log/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/Runtime.h"
#include "platform/Services.h"
#include "platform/ads/AdNetwork.h"
#include "platform/bridge/NativeBridge.h"
#include "services/CSBanners.h"
#include "services/CSFirebase.h"
#include "services/CSGooglePlayReviewManager.h"
#include "services/CSInterestitials.h"
#include "services/CSOpenAds.h"
#include "services/CSRewardedInterestitial.h"
#include "services/CSRewardedVideo.h"
#include "services/RewardOfferPanel.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/TextFormat.h"
#include "services/detail/UtcTimeField.h"

#include <chrono>
#include <cstdio>
#include <utility>

namespace {

// Starts the outside services and forwards the game's calls to the managers behind them. start()
// opens the consent flow, and its end, with or without an error, raises the flag that lets
// update() start analytics. Separately, initCSUtility() starts the advertising client, whose
// answer sets off the first loads. Callbacks from both services push HubAnswer values into one
// inbox instead of touching the hub, and update() drains it on the main thread. Small flags such
// as flg_openGoogleReviewDialog defer other work to the same frame step.
constexpr const char* kLogTag = "CustomUtilitiesSettings: ";
constexpr const char* kFirstLaunchDateKey = "FirstLaunchDate";
constexpr const char* kUserReviewedKey = "userhasreviewed";

// The day is taken from the local clock, so it changes at local midnight. Zero padding gives one
// day one spelling, which matters because checkfortheDay() compares the texts for equality.
std::string localDateText() {
    auto* rt = engine::Runtime::currentOrNull();
    if (!rt) return "";
    auto days = std::chrono::floor<std::chrono::days>(rt->clock().localNow());
    std::chrono::year_month_day ymd{days};
    // A four-digit year gives ten characters plus the terminator, and snprintf cuts a longer text
    // short rather than overrunning the array.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

} // namespace

// Starting from the present moment makes canShowInterBecauseOfTimeCheck() count from the hub's
// creation, so the first interstitial has to wait out the interval too.
CSUtility::CSUtility() : lastAdShownTime(services::utcNow()) {}

CSUtility* CSUtility::Instance() {
    return services::findInstance(instance_, true);
}

// ---- Hooks -------------------------------------------------------------------------------

void CSUtility::awake() {
    // Per-instance state is made here, not copied: a cloned hub gets its own hooks (its inbox
    // is its own already).
    sceneLoadedToken_ = 0;
    started_ = false;
    // Were this carried over as true from a cloned hub, initializeAdsSDK() would return at once
    // and the new hub would never ask the client to start.
    adsInitStarted_ = false;
    if (!instance_.get()) Instance();
}

// Does nothing until start() has run, because start() adds the listener itself.
void CSUtility::onEnable() {
    // Coming back after onDisable: follow the scene loads again.
    if (started_) listenForSceneLoads();
}

void CSUtility::start() {
    started_ = true;
    log("Start Method Called.");
    // The listener hears only later loads, so the scene already showing is entered by hand and
    // taken to be the start-up scene.
    currentActiveSceneName = SplashSceneName;
    listenForSceneLoads();
    engine::Application::setSleepTimeout(engine::SleepTimeout::NeverSleep);
    // Settles isDay0 before the consent flow can let analytics start.
    checkfortheDay();
    beginConsentFlow();
}

// The inbox is drained before the flags are tested: a ConsentSettled answer raises
// StartFirebaseInitialization, and the test below then acts on it in the same frame step.
void CSUtility::update() {
    // Frame step: the outside services' answers become actions here, on the main thread.
    for (const HubAnswer& answer : inbox_.drain())
        handle(answer);
    // The exchange clears the flag before the call, so one raising of the flag gives one start,
    // and a flag raised again during the call is kept for the next step.
    if (std::exchange(StartFirebaseInitialization, false))
        CSFirebase::Instance()->InitializeFirebase();
    if (std::exchange(flg_openGoogleReviewDialog, false)) {
        if (auto* review = CSGooglePlayReviewManager::Instance()) review->ShowRateUsDialog();
    }
}

void CSUtility::handle(const HubAnswer& answer) {
    // Callbacks on other threads send their text along in the answer because log() refuses to run
    // off the main thread.
    if (!answer.line.empty()) log(answer.line);
    switch (answer.kind) {
    case HubAnswer::Kind::AdsReady:
        onAdsSDKInitialized();
        return;
    case HubAnswer::Kind::ConsentFormKept:
        // The hub's share keeps the form alive after the load callback has returned. It can be
        // null, since the form is queued before onLoadConsentForm() tests it.
        _consentForm = answer.form;
        return;
    case HubAnswer::Kind::ConsentSettled:
        StartFirebaseInitialization = true;
        return;
    }
}

// The listener captures this hub, so it is removed while the hub is disabled; onEnable() adds it
// again.
void CSUtility::onDisable() {
    stopListeningForSceneLoads();
}

// Only the gain of focus is passed on. Whether an advertisement then appears is for CSOpenAds to
// decide.
void CSUtility::onApplicationFocus(bool focused) {
    if (!focused) {
        log("The App is in Bckground");
        return;
    }
    log("The App is No Longer in Bckground");
    if (auto* openAds = CSOpenAds::Instance()) openAds->checkForOpenAdsOnStateChanged(true);
}

void CSUtility::listenForSceneLoads() {
    // A token of 0 means not listening. This guard keeps start() and onEnable() from registering
    // two listeners between them.
    if (sceneLoadedToken_ != 0) return;
    auto& scenes = gameObject().runtime().scenes();
    // scenes is itself a reference, so the capture binds to the runtime's own object and not to a
    // local that ends with this call.
    sceneLoadedToken_ =
        scenes.addLoadedListener([this, &scenes](engine::Scene&, engine::LoadSceneMode) {
            // Asks for the active scene instead of using the one just loaded: a scene loaded
            // alongside the active one does not change the name unless it becomes active.
            currentActiveSceneName = scenes.activeSceneName();
        });
}

void CSUtility::stopListeningForSceneLoads() {
    if (sceneLoadedToken_ == 0) return;
    gameObject().runtime().scenes().removeLoadedListener(sceneLoadedToken_);
    // Back to 0, or listenForSceneLoads() would take the removed listener for a live one and never
    // register again.
    sceneLoadedToken_ = 0;
}

// ---- Start call and the advertising client -----------------------------------------------

void CSUtility::initCSUtility(
    platform::AdSize DefaultBannerSize, platform::AdPosition DefaultBannerPosition,
    bool /*isDefaultBannerAdaptive: CSBanners.isBannerAdaptive decides*/) {
    engine::Log::info("SDK VERSION: " + sdkVersion);
    // Stored before the client is started, because onAdsSDKInitialized() reads these values back
    // for the first banner.
    if (auto* banners = CSBanners::Instance()) {
        banners->CurrentSimpleBannerSize = DefaultBannerSize;
        banners->CurrentSimpleBannerPosition = DefaultBannerPosition;
    }
    initializeAdsSDK();
}

// Two flags cover two periods: adsInitStarted_ the wait between request and answer,
// AdsSDKInitialized the time after it. With no client installed both stay false, so a later call
// tries again.
void CSUtility::initializeAdsSDK() {
    // A second start call, before or after the client answered, starts nothing new.
    if (AdsSDKInitialized || adsInitStarted_) return;
    // Replaced before the client starts, so the first loads already use the test identifiers. The
    // configured ones are overwritten, not kept aside, so clearing EnableTestMode later does not
    // bring them back.
    if (EnableTestMode) {
        SimpleBannerId = "ca-app-pub-3940256099942544/6300978111";
        BigBanner_Id = "ca-app-pub-3940256099942544/6300978111";
        Interestitial_Id = "ca-app-pub-3940256099942544/1033173712";
        RewardedVideo_Id = "ca-app-pub-3940256099942544/5224354917";
        RewardedInterestitial_Id = "ca-app-pub-3940256099942544/5354046379";
        OpenAdID = "ca-app-pub-3940256099942544/3419835294";
    }
    platform::Services outside = platform::services();
    if (EnableQualityControl) {
        if (!outside.nativeBridge) {
            log("QC not started: no native bridge is installed");
        } else {
            platform::NativeContext context;
            auto created = outside.nativeBridge->callStatic("QualityControl", "create", context);
            // start is called only after create has succeeded. If create failed, its result is
            // carried on as started, so the line logged below reports the error from create.
            auto started =
                created.ok ? outside.nativeBridge->callStatic("QualityControl", "start", context)
                           : created;
            if (started.ok)
                log("QC Started");
            else
                log("QC not started: " + started.error);
        }
    }
    if (!outside.ads) {
        log("Ads SDK not initialized: no advertising client is installed");
    } else {
        // Handed over before initialize(), so these limits are in place before the first
        // advertisement is requested.
        platform::RequestConfiguration configuration;
        configuration.childDirected = platform::Tag::Yes;
        configuration.underAgeOfConsent = platform::Tag::Yes;
        configuration.maxContentRating = platform::ContentRating::G;
        outside.ads->setRequestConfiguration(configuration);
        // Raised before the request goes out, so a second start call made while the answer is
        // pending is turned away.
        adsInitStarted_ = true;
        // The answer runs on the client's thread: it only hands the news to the frame step.
        outside.ads->initialize([inbox = inbox_.address()](
                                    const platform::InitializationStatus& status) {
            // The kind is AdsReady whatever state the client reports. A state other than Ready
            // only adds a line for the log, and the first loads are still attempted.
            HubAnswer answer{HubAnswer::Kind::AdsReady, {}, nullptr};
            if (status.state != platform::InitializationState::Ready)
                answer.line = "Ads SDK answered " + std::string(platform::toString(status.state)) +
                              ": " + status.description;
            inbox.push(std::move(answer));
        });
    }
    // Reached with or without an advertising client, since neither the review data nor the remote
    // defaults depend on one.
    if (auto* review = CSGooglePlayReviewManager::Instance()) review->loadData();
    if (customRemoteValuesFuntion)
        CSFirebase::Instance()->addCustomRemoteValuesToDefaults(customRemoteValuesFuntion);
}

void CSUtility::onAdsSDKInitialized() {
    // Set before anything below runs, because the managers test it: showRewardedVideoAds(), for
    // one, returns early while it is false.
    AdsSDKInitialized = true;
    log("Ads SDK Initialized");
    if (auto* banners = CSBanners::Instance()) {
        // Either condition is enough. With EnableBannerOnInit false and bannerCalledBeforeInit
        // true, the banner is shown with the size and position held by CSBanners, and the flag is
        // then cleared so that it counts once.
        if (EnableBannerOnInit || banners->bannerCalledBeforeInit) {
            ShowBanner(banners->CurrentSimpleBannerSize, banners->CurrentSimpleBannerPosition,
                       false);
            banners->bannerCalledBeforeInit = false;
            // Integrators hook the start-up banner here: without one, the callback stays quiet.
            if (SDKInitSuccessCallback) SDKInitSuccessCallback();
        }
    }
    if (auto* inter = CSInterestitials::Instance()) inter->loadInterestitials();
    if (auto* rewarded = CSRewardedVideo::Instance()) rewarded->loadRewardedVideoAds();
    // The same switch is tested when a rewarded interstitial is shown, so a disabled format is not
    // loaded here for nothing.
    if (EnableRewardedInterestitial) {
        if (auto* rewardedInter = CSRewardedInterestitial::Instance())
            rewardedInter->loadRewardedInterestitial();
    }
}

// ---- Consent flow ------------------------------------------------------------------------

namespace {

using HubInbox = services::detail::Inbox<HubAnswer>;

// The ends of the flow differ only in their log line. Each makes handle() raise
// StartFirebaseInitialization, so a consent error does not hold analytics back.
HubAnswer settled(std::string line = {}) {
    return HubAnswer{HubAnswer::Kind::ConsentSettled, std::move(line), nullptr};
}

// The consent flow's steps run on the consent service's thread. Each either asks the service for
// the next step (while the hub lives) or hands the end of the flow to the hub's frame step.
void onShowForm(const HubInbox::Address& inbox,
                const std::optional<platform::ConsentError>& error) {
    inbox.push(
        settled(error ? "Error in OnShowForm " + error->message : "No Error in OnShowForm "));
}

void onLoadConsentForm(const HubInbox::Address& inbox, std::shared_ptr<platform::ConsentForm> form,
                       const std::optional<platform::ConsentError>& error) {
    if (error) {
        inbox.push(settled("Error in OnLoadConsentForm " + error->message));
        return;
    }
    // A failed push means the hub is gone, so the form is not shown and there is nobody to settle
    // with. The form is copied into the answer because it is still needed below.
    if (!inbox.push(HubAnswer{HubAnswer::Kind::ConsentFormKept, {}, form})) return;
    auto* consent = platform::services().consent;
    // The player sees the form only while consent is still required; with another status the flow
    // settles at once without a dialog.
    if (!form || !consent || consent->status() != platform::ConsentStatus::Required) {
        inbox.push(settled());
        return;
    }
    // The address is captured by value because the form is dismissed long after this function has
    // returned.
    form->show(
        [inbox](std::optional<platform::ConsentError> showError) { onShowForm(inbox, showError); });
}

void onConsentInfoUpdated(const HubInbox::Address& inbox,
                          const std::optional<platform::ConsentError>& error) {
    if (error) {
        inbox.push(settled("Error in OnConsentInfoUpdated " + error->message));
        return;
    }
    auto* consent = platform::services().consent;
    // Asking for a form makes sense only while the hub lives and the service has one to offer;
    // otherwise the flow ends here.
    if (!inbox.alive() || !consent || !consent->isFormAvailable()) {
        inbox.push(settled());
        return;
    }
    consent->loadForm([inbox](std::shared_ptr<platform::ConsentForm> form,
                              std::optional<platform::ConsentError> loadError) {
        onLoadConsentForm(inbox, std::move(form), loadError);
    });
}

} // namespace

void CSUtility::beginConsentFlow() {
    auto* consent = platform::services().consent;
    if (!consent) {
        // No consent service: nothing to settle, the analytics service may start.
        log("Error in OnConsentInfoUpdated no consent service is installed");
        // Set directly, without the inbox, because this already runs on the main thread. The next
        // update() picks it up.
        StartFirebaseInitialization = true;
        return;
    }
    platform::ConsentRequest request;
    request.underAgeOfConsent = false;
    // The callback holds the inbox's address and not the hub, so an answer that arrives after the
    // hub is destroyed does not reach into it.
    consent->requestInfoUpdate(request,
                               [inbox = inbox_.address()](std::optional<platform::ConsentError> e) {
                                   onConsentInfoUpdated(inbox, e);
                               });
}

// ---- Forwarding --------------------------------------------------------------------------

void CSUtility::ShowBanner(platform::AdSize adSize, platform::AdPosition bannerPosition,
                           bool overRideFirebaseSize) {
    // The manager is looked up on each call. Without one the request is dropped silently, as in
    // the other banner calls.
    if (auto* banners = CSBanners::Instance())
        banners->ShowBanner(adSize, bannerPosition, overRideFirebaseSize);
}

void CSUtility::hideBanner() {
    if (auto* banners = CSBanners::Instance()) banners->hideBanner();
}

void CSUtility::showBigBanner(platform::AdPosition bigBannerPosition) {
    if (auto* banners = CSBanners::Instance()) banners->showBigBanner(bigBannerPosition);
}

void CSUtility::hideBigBanner() {
    if (auto* banners = CSBanners::Instance()) banners->hideBigBanner();
}

bool CSUtility::ShowInterestitial(std::function<void()> interAdClosed) {
    if (auto* inter = CSInterestitials::Instance())
        return inter->ShowInterestitial(std::move(interAdClosed));
    // Without a manager the action is dropped without being run, so a caller that gets false must
    // not wait for it.
    return false;
}

void CSUtility::showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                                     std::function<void()> rewardedFailedCallback) {
    // If there is no manager, neither the completion nor the failure action will run.
    if (auto* rewarded = CSRewardedVideo::Instance())
        rewarded->showRewardedVideoAds(std::move(rewardedAdCompleted),
                                       std::move(rewardedFailedCallback));
}

void CSUtility::showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                        std::function<void()> rewardedInterestitalNotCompleted,
                                        std::function<void()> rewardedInterFailedCallback) {
    if (auto* rewardedInter = CSRewardedInterestitial::Instance())
        rewardedInter->showRewardedIntertitial(std::move(rewardedInterestitalCompleted),
                                               std::move(rewardedInterestitalNotCompleted),
                                               std::move(rewardedInterFailedCallback));
}

bool CSUtility::isRewardedVideoAvailable() {
    if (auto* rewarded = CSRewardedVideo::Instance()) return rewarded->isRewardedVideoAdAvailable();
    // False therefore covers several cases: no manager, no video held, or one the client will not
    // show.
    return false;
}

bool CSUtility::isRewardedInterestitialAvailble() {
    if (auto* rewardedInter = CSRewardedInterestitial::Instance())
        return rewardedInter->isRewardedIntertitialAvailable();
    return false;
}

namespace {

/// The offer panel on `panelObject` (the game's countdown panel), or null.
RewardOfferPanel* offerPanelOn(engine::GameObject& panelObject) {
    // The first match in component order wins, and the cast also accepts classes derived from
    // RewardOfferPanel. The pointer is borrowed; the object keeps ownership.
    for (auto& c : panelObject.components())
        if (auto* panel = dynamic_cast<RewardOfferPanel*>(c.get())) return panel;
    return nullptr;
}

} // namespace

void CSUtility::ShowRewardedInterStitialHandler(Action Reward, const std::string& msg,
                                                bool NoThanksAd) {
    // An available rewarded interstitial leads to the offer panel, which is given NoThanksAd to
    // act on. With none available, NoThanksAd true falls back to a plain interstitial, and false
    // does nothing.
    if (isRewardedInterestitialAvailble()) {
        engine::GameObject* panelObject = RewardPanel.get();
        RewardOfferPanel* panel = panelObject ? offerPanelOn(*panelObject) : nullptr;
        if (!panel) {
            // One message serves both set-up mistakes: a RewardPanel that is not set, and one
            // whose object lacks the panel component. The reward action is dropped in either case.
            engine::Log::error(describe() + ": RewardPanel: " +
                               (panelObject ? "'" + panelObject->path() +
                                                  "' has no rewarded-interstitial offer panel"
                                            : std::string("it is not set")) +
                               "; give it an object with the RewardedInterPanel");
            return;
        }
        // The offer is handed over before the object is activated, so whatever runs on activation
        // already finds the reward and the text.
        panel->takeOffer(std::move(Reward), msg, NoThanksAd);
        panelObject->setActive(true);
    } else if (NoThanksAd) {
        ShowInterestitial(nullptr);
    }
}

void CSUtility::logSimpleEvent(const std::string& eventName) {
    CSFirebase::Instance()->logSimpleEvent(eventName);
}

void CSUtility::logParameterizedEvent(const std::string& eventName,
                                      const std::string& parameterName,
                                      const std::string& parameterValue) {
    CSFirebase::Instance()->logParameterizedEvent(eventName, parameterName, parameterValue);
}

std::int64_t CSUtility::getRemoteLong(const std::string& key, std::int64_t DefaultValue) {
    return CSFirebase::Instance()->getRemoteLong(key, DefaultValue);
}

bool CSUtility::getRemoteValuebool(const std::string& key, bool DefaultValue) {
    return CSFirebase::Instance()->getRemoteValuebool(key, DefaultValue);
}

double CSUtility::getValueDouble(const std::string& key, double DefaultValue) {
    return CSFirebase::Instance()->getValueDouble(key, DefaultValue);
}

std::string CSUtility::getValueString(const std::string& key, const std::string& DefaultValue) {
    return CSFirebase::Instance()->getValueString(key, DefaultValue);
}

// Has to be called before initCSUtility(): the function is read there once, and one set later is
// not added to the defaults by this class.
void CSUtility::setCustomRemoteValues(CustomRemoteValues customRemoteValues) {
    customRemoteValuesFuntion = std::move(customRemoteValues);
}

// Has to be set before the client's answer is handled, since onAdsSDKInitialized() is the one
// place that calls it.
void CSUtility::setSDKInitCallback(Action callback) {
    SDKInitSuccessCallback = std::move(callback);
}

// ---- Review ------------------------------------------------------------------------------

void CSUtility::ShowRateUsDialog(int currentGameLevel) {
    auto* review = CSGooglePlayReviewManager::Instance();
    if (!review || !review->EnableInAppReview) {
        log("Review System is Disabled.");
        return;
    }
    log("Review System is Enabled. Starting Review Logic.");
    // Any value other than 0 counts as already reviewed and blocks the dialog at every level.
    if (getUserReviewValue() != 0) {
        log("Cannot Show Review, Already done by User.");
        return;
    }
    // The level must match exactly. With UserReviewLevelNo at 5, level 5 goes on while 4 and 6
    // both return here, so a player who skips the call at level 5 is not asked later.
    if (currentGameLevel != UserReviewLevelNo) {
        log("Level Not Matched.Rating Dialog will not be shown.");
        return;
    }
    log("Level Matched.Trying to Show Rating Dialog");
    // Showing the dialog does not mark the review as done. Until setUserReviewValue() stores a
    // nonzero value, the same level brings it up again.
    if (auto* dialog = RateUsDialog.get()) dialog->setActive(true);
}

// Only raises the flag; update() opens the dialog. Several calls before the next frame step
// therefore open it once.
void CSUtility::openReviewDialogByGoogle() {
    flg_openGoogleReviewDialog = true;
}

void CSUtility::setUserReviewValue(int value) {
    engine::Preferences::setInt(kUserReviewedKey, value);
}

int CSUtility::getUserReviewValue() const {
    return engine::Preferences::getInt(kUserReviewedKey);
}

// ---- Log, day check, time check ------------------------------------------------------------

void CSUtility::log(const std::string& msg) {
    // Every message of the layer passes here: the place to catch a handler that calls game code.
    if (!engine::checkMainThread("CSUtility::log")) return;
    // With logging off, the message itself is discarded. If logOnce is still true, a single notice
    // is printed in its place and later messages stay silent.
    if (EnableLogs) {
        engine::Log::info(kLogTag + msg);
    } else if (std::exchange(logOnce, false)) {
        engine::Log::info(std::string(kLogTag) + "All Logs are Disabled");
    }
}

void CSUtility::checkfortheDay() {
    std::string stored = engine::Preferences::getString(kFirstLaunchDateKey);
    std::string today = localDateText();
    if (stored.empty()) {
        engine::Preferences::setString(kFirstLaunchDateKey, today);
        // Written out at once, so the first launch date is not lost if the app is killed soon
        // afterwards.
        engine::Preferences::save();
        isDay0 = true;
        log("Today is D0");
    } else if (stored == today) {
        isDay0 = true;
        log("Today is D0");
    } else {
        // The stored date is never replaced here, so once the first day has passed each later
        // check ends in this branch. The value is worked out per check: a session running past
        // midnight keeps its old answer until the next one.
        isDay0 = false;
        log("Today is Not D0");
    }
}

bool CSUtility::canShowInterBecauseOfTimeCheck() {
    // Both times are UTC, so a change of time zone does not alter the elapsed seconds.
    double elapsed = services::secondsBetween(lastAdShownTime, services::utcNow());
    int interval = adTimerInter;
    log("LastAdShow Time: " + services::numberText(elapsed) + "/" + services::numberText(interval));
    // Strictly more than the interval: with adTimerInter at 30, exactly 30 seconds is still too
    // early and 30.5 passes.
    return elapsed > interval;
}

// ---- Registry ----------------------------------------------------------------------------

void CSUtility::reflect(engine::ComponentBuilder<CSUtility>& t) {
    // Run state such as started_, adsInitStarted_ and sceneLoadedToken_ is left out on purpose of
    // the registry's fields; awake() resets those three for each instance.
    CRINDLE_FIELD(t, sdkVersion);
    CRINDLE_FIELD(t, SplashSceneName);
    CRINDLE_FIELD(t, MainMenuSceneName);
    CRINDLE_FIELD(t, GetValuesFromFirebase);
    CRINDLE_FIELD(t, EnableLogs);
    CRINDLE_FIELD(t, EnableTestMode);
    CRINDLE_FIELD(t, DoubleBannerAds);
    CRINDLE_FIELD(t, EnableOpenAds);
    CRINDLE_FIELD(t, EnableBannerOnInit);
    CRINDLE_FIELD(t, EnableRewardedInterestitial);
    CRINDLE_FIELD(t, OpenAdID);
    CRINDLE_FIELD(t, SimpleBannerId);
    CRINDLE_FIELD(t, BigBanner_Id);
    CRINDLE_FIELD(t, Interestitial_Id);
    CRINDLE_FIELD(t, RewardedVideo_Id);
    CRINDLE_FIELD(t, RewardedInterestitial_Id);
    CRINDLE_FIELD(t, OpenAdBG);
    CRINDLE_FIELD(t, RateUsDialog);
    CRINDLE_FIELD(t, AdShowingAtTheMoment);
    CRINDLE_FIELD(t, EnableQualityControl);
    CRINDLE_FIELD(t, currentActiveSceneName);
    CRINDLE_FIELD(t, lastAdShownTime);
    CRINDLE_FIELD(t, adTimerInter);
    CRINDLE_FIELD(t, enableFirebaseLogs);
    CRINDLE_FIELD(t, AdsSDKInitialized);
    CRINDLE_FIELD(t, UserReviewLevelNo);
    CRINDLE_FIELD(t, RewardPanel);
    CRINDLE_FIELD(t, logOnce);
    CRINDLE_FIELD(t, StartFirebaseInitialization);
    CRINDLE_FIELD(t, isDay0);
    CRINDLE_FIELD(t, flg_openGoogleReviewDialog);
    // Calls that take actions, such as showRewardedVideoAds() and setSDKInitCallback(), are not
    // registered and can be reached only from code.
    CRINDLE_METHOD(t, hideBanner);
    CRINDLE_METHOD(t, showBigBanner);
    CRINDLE_METHOD(t, hideBigBanner);
    CRINDLE_METHOD(t, isRewardedVideoAvailable);
    CRINDLE_METHOD(t, isRewardedInterestitialAvailble);
    CRINDLE_METHOD(t, logSimpleEvent);
    CRINDLE_METHOD(t, isSDKInitialized);
    CRINDLE_METHOD(t, getTestMode);
    CRINDLE_METHOD(t, canShowDoubleBanners);
    CRINDLE_METHOD(t, ShowRateUsDialog);
    CRINDLE_METHOD(t, openReviewDialogByGoogle);
    CRINDLE_METHOD(t, setUserReviewValue);
    CRINDLE_METHOD(t, getUserReviewValue);
    CRINDLE_METHOD(t, log);
    CRINDLE_METHOD(t, checkfortheDay);
    CRINDLE_METHOD(t, canShowInterBecauseOfTimeCheck);
    CRINDLE_METHOD(t, getRemoteLong);
    CRINDLE_METHOD(t, getRemoteValuebool);
    CRINDLE_METHOD(t, getValueDouble);
    CRINDLE_METHOD(t, getValueString);
}
