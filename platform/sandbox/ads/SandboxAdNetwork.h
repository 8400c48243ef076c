// The local advertising network: answers loads with ads or errors, puts ads "on screen" and
// plays their events on the sandbox worker, as steered per format by tests and scenario files.
//
// Implements:
// - initialise (answers Ready after a latency; every call answers), the request configuration,
// - banner views (load, show/hide, destroy; loaded, failed, opened/closed on a click, paid),
// - interstitial, rewarded, rewarded-interstitial and app-open loads: fill or "no fill", load
//   errors with code and message, latencies, loads failing until initialisation has finished,
//   an empty unit identifier answered InvalidRequest,
// - an ad on screen: show -> opened, impression, paid -> (clicked) -> after the watch time the
//   reward (rewarded formats, watched to the end) -> closed; a skip closes early, no reward;
//   show failures, not-ready ads, an ad shown twice,
// - faults producing duplicate and out-of-order events on purpose (AdEventFaults),
// - dropping every pending event of an ad that was destroyed or released (traced),
// - a record of loads, shows and live banners for tests,
// - with a person at the screen (SandboxScreen.h): full-screen ads wait for the person's close
//   (the reward falls due at the end of the countdown, a close before it is a skip) and take
//   their click; banners take the person's clicks.
// Leaves out:
// - banner refresh, ad expiry (the service layer applies its own age rule), the one-ad-on-
//   screen-at-a-time rule, mediation, real creatives and any network traffic.
#pragma once

#include "platform/ads/AdNetwork.h"
#include "platform/sandbox/SandboxScreen.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class AnswerScheduler;

namespace detail {
struct AdNetworkCore;
class FullScreenLogic;
class SandboxBannerView;
} // namespace detail

/// What the player does with a full-screen ad on screen.
enum class Viewer { WatchesToEnd, Skips };

const char* toString(Viewer viewer);

/// Faults that make the sandbox misbehave on purpose, so the service layer can be tested
/// against duplicate and out-of-order answers.
struct AdEventFaults {
    bool loadAnsweredTwice = false;  // the load handler runs twice with the same answer
    bool emptyLoadAnswer = false;    // a filled load answers neither an ad nor an error
    bool openedTwice = false;        // opened arrives twice
    bool closedTwice = false;        // closed arrives twice
    bool closedBeforeOpened = false; // closed arrives first, when opened was due
    bool rewardTwice = false;        // the reward handler runs twice
    bool rewardAfterClosed = false;  // the reward arrives after closed
    bool paidTwice = false;          // paid arrives twice
};

/// How one format behaves. Banners use the load, click and paid settings only.
struct AdFormatSettings {
    bool fill = true;                 // false: loads answer NoFill
    std::optional<AdError> loadError; // loads answer this error (before fill is looked at)
    double loadLatency = 0.5;         // seconds from load to its answer
    bool readyToShow = true;          // false: canShow() answers false, show() fails NotReady
    std::optional<AdError> showError; // show() answers onFailedToShow with this error
    double showLatency = 0.1;         // seconds from show to opened (or failed to show)
    Viewer viewer = Viewer::WatchesToEnd;
    double watchSeconds = 5;      // opened -> reward and closed, when watched to the end
    double skipAfterSeconds = 2;  // opened -> closed, when skipped
    bool clicks = false;          // the player clicks the ad (a banner: opened, closed)
    double clickAfterSeconds = 1; // opened (a banner: loaded) -> clicked
    bool paid = true;             // a paid event follows each impression (banner: load)
    AdValue paidValue{1500, "USD"};
    Reward reward{"coins", 1};
    AdEventFaults faults;
};

struct AdLoadRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double at = 0;                                // virtual seconds
    std::optional<AdSize> size;                   // banners
    std::optional<AdPosition> position;           // banners
    std::optional<ScreenOrientation> orientation; // app-open ads
};

struct AdShowRecord {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    double at = 0;
};

struct BannerSnapshot {
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool visible = true;
    bool loaded = false;
};

class SandboxAdNetwork final : public AdNetwork {
public:
    explicit SandboxAdNetwork(AnswerScheduler& scheduler);
    ~SandboxAdNetwork() override;
    SandboxAdNetwork(const SandboxAdNetwork&) = delete;
    SandboxAdNetwork& operator=(const SandboxAdNetwork&) = delete;

    // AdNetwork
    void initialize(InitializationHandler onComplete) override;
    void setRequestConfiguration(const RequestConfiguration& configuration) override;
    RequestConfiguration requestConfiguration() const override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadHandler<InterstitialAd> onLoaded) override;
    void loadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadHandler<RewardedAd> onLoaded) override;
    void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadHandler<RewardedInterstitialAd> onLoaded) override;
    void loadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadHandler<AppOpenAd> onLoaded) override;

    // Steering. Settings are read when a load or show is called (canShow reads readyToShow
    // at once), so a change applies to the next call.
    AdFormatSettings settings(AdFormat format) const;
    void setSettings(AdFormat format, const AdFormatSettings& settings);
    /// Copies the format's settings, lets `change` edit the copy, stores it.
    void updateSettings(AdFormat format, const std::function<void(AdFormatSettings&)>& change);
    /// The same change for every format.
    void updateAllSettings(const std::function<void(AdFormatSettings&)>& change);
    void setInitLatency(double seconds);
    /// While true (the default), loads made before initialisation has answered fail with
    /// NotInitialized.
    void setFailLoadsBeforeInit(bool fail);

    // Inspection.
    bool isInitialized() const;
    int initializeCalls() const;
    std::vector<AdLoadRecord> loads() const;
    std::vector<AdShowRecord> shows() const;
    /// Banner views not destroyed (nor released), in creation order.
    std::vector<BannerSnapshot> banners() const;
    /// Full-screen ads between their opened and closed events.
    int adsOnScreen() const;

    // A person at the screen (SandboxScreen.h).
    /// From now on, full-screen ads shown wait for the person's close, and banners take the
    /// person's clicks instead of the configured ones. Switching it off closes the ads that
    /// wait for the person (see FullScreenLogic::personLeft).
    void setPersonAtScreen(bool person);
    bool personAtScreen() const;
    /// Full-screen ads on screen (opened, not closed), in the order they were shown.
    std::vector<ScreenAd> screenAds() const;
    /// Banners loaded and visible, in creation order.
    std::vector<ScreenBanner> screenBanners() const;
    /// The person closes the ad on screen; false when it is not there or not the person's.
    bool closeAd(ScreenId id);
    /// The person clicks the ad on screen (answered once per ad).
    bool clickAd(ScreenId id);
    /// The person clicks a banner on screen.
    bool clickBanner(ScreenId id);

private:
    std::vector<std::shared_ptr<detail::FullScreenLogic>> shownAds() const;
    std::vector<std::shared_ptr<detail::SandboxBannerView>> liveBanners() const;

    template <typename Ad>
    void loadFullScreen(AdFormat format, const std::string& unitId,
                        std::optional<ScreenOrientation> orientation, LoadHandler<Ad> onLoaded);

    std::shared_ptr<detail::AdNetworkCore> core_;
};

} // namespace platform
