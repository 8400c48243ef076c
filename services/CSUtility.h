// The service hub: the one component through which the game reaches advertisements,
// analytics, remote settings, consent and the review prompt. It holds the service layer's
// settings, runs its start-up and prints every message of the layer through `log`.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "engine/time/WallClock.h"
#include "platform/ads/AdTypes.h"
#include "platform/consent/ConsentService.h"
#include "platform/remoteconfig/RemoteConfig.h"
#include "services/detail/Inbox.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
struct InitializationStatus;
}

/// An answer of the advertising client or the consent service, as its handler hands it over.
struct HubAnswer {
    enum class Kind {
        AdsReady,        // the advertising client finished initialising
        ConsentFormKept, // a consent form loaded; it is kept in _consentForm
        ConsentSettled,  // the consent question is settled or failed: analytics may start
    };
    Kind kind = Kind::AdsReady;
    /// The handler's log line, printed by the frame step; empty for none.
    std::string line;
    std::shared_ptr<platform::ConsentForm> form;
};

class CSUtility : public engine::Component {
public:
    using Action = std::function<void()>;
    /// A hook that adds keys to the remote defaults (key -> boxed value).
    using CustomRemoteValues = std::function<void(platform::ConfigDefaults&)>;

    CSUtility();

    /// The live hub, found in the loaded scenes on first use (its object is then kept across
    /// scene loads); null when there is none.
    static CSUtility* Instance();

    // Settings.
    std::string sdkVersion = "v5.7_Single_Id";
    std::string SplashSceneName;
    std::string MainMenuSceneName;
    bool GetValuesFromFirebase = false;
    bool EnableLogs = false;
    bool EnableTestMode = false;
    bool DoubleBannerAds = false;
    bool EnableOpenAds = true;
    bool EnableBannerOnInit = false;
    bool EnableRewardedInterestitial = false;
    std::string OpenAdID;
    std::string SimpleBannerId;
    std::string BigBanner_Id;
    std::string Interestitial_Id;
    std::string RewardedVideo_Id;
    std::string RewardedInterestitial_Id;
    engine::Ref<engine::GameObject> OpenAdBG;
    engine::Ref<engine::GameObject> RateUsDialog;
    bool AdShowingAtTheMoment = false;
    bool EnableQualityControl = false;
    std::string currentActiveSceneName;
    /// When a full-screen advertisement last opened or closed (UTC).
    engine::WallClock::TimePoint lastAdShownTime;
    int adTimerInter = 30;
    bool enableFirebaseLogs = true;
    bool AdsSDKInitialized = false;
    int UserReviewLevelNo = 0;
    /// The rewarded-interstitial offer panel's object, carrying the game's RewardedInterPanel
    /// (reached through the registry: its `Reward`, `RewardMsg` and `NothankAd` fields).
    engine::Ref<engine::GameObject> RewardPanel;

    // Internal state (public because the managers and tests read it).
    bool logOnce = true;
    CustomRemoteValues customRemoteValuesFuntion;
    Action SDKInitSuccessCallback;
    bool StartFirebaseInitialization = false;
    bool isDay0 = false;
    std::shared_ptr<platform::ConsentForm> _consentForm;
    bool flg_openGoogleReviewDialog = false;

    // The start call and the forwarding operations.
    void initCSUtility(platform::AdSize DefaultBannerSize,
                       platform::AdPosition DefaultBannerPosition, bool isDefaultBannerAdaptive);
    void ShowBanner(platform::AdSize adSize, platform::AdPosition bannerPosition,
                    bool overRideFirebaseSize);
    void hideBanner();
    void showBigBanner(platform::AdPosition bigBannerPosition);
    void hideBigBanner();
    /// True when the show call was made.
    bool ShowInterestitial(std::function<void()> interAdClosed);
    void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);
    void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                 std::function<void()> rewardedInterestitalNotCompleted,
                                 std::function<void()> rewardedInterFailedCallback);
    bool isRewardedVideoAvailable();
    bool isRewardedInterestitialAvailble();
    /// Offers a rewarded interstitial through RewardPanel, else an interstitial if NoThanksAd.
    void ShowRewardedInterStitialHandler(Action Reward, const std::string& msg, bool NoThanksAd);

    void logSimpleEvent(const std::string& eventName);
    void logParameterizedEvent(const std::string& eventName, const std::string& parameterName,
                               const std::string& parameterValue);
    std::int64_t getRemoteLong(const std::string& key, std::int64_t DefaultValue);
    bool getRemoteValuebool(const std::string& key, bool DefaultValue);
    double getValueDouble(const std::string& key, double DefaultValue);
    std::string getValueString(const std::string& key, const std::string& DefaultValue);
    void setCustomRemoteValues(CustomRemoteValues customRemoteValues);
    void setSDKInitCallback(Action callback);
    bool isSDKInitialized() const { return AdsSDKInitialized; }
    bool getTestMode() const { return EnableTestMode; }
    bool canShowDoubleBanners() const { return DoubleBannerAds; }

    void ShowRateUsDialog(int currentGameLevel);
    void openReviewDialogByGoogle();
    void setUserReviewValue(int value);
    int getUserReviewValue() const;

    /// The log function of the whole service layer.
    void log(const std::string& msg);
    /// The first-launch day check.
    void checkfortheDay();
    /// The interstitial time check: more than adTimerInter seconds since lastAdShownTime.
    bool canShowInterBecauseOfTimeCheck();

    // Hooks.
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;
    void onApplicationFocus(bool focused) override;

    static void reflect(engine::ComponentBuilder<CSUtility>& t);

private:
    void initializeAdsSDK();
    void onAdsSDKInitialized();
    void beginConsentFlow();
    void handle(const HubAnswer& answer);
    void listenForSceneLoads();
    void stopListeningForSceneLoads();

    static inline engine::RunStatic<engine::Ref<CSUtility>> instance_;

    // The advertising client's and the consent service's answers wait here for the frame step.
    services::detail::Inbox<HubAnswer> inbox_;
    int sceneLoadedToken_ = 0;
    bool started_ = false;
    bool adsInitStarted_ = false;
};
