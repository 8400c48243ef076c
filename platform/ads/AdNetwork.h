// The advertising network client as the service layer sees it: initialisation, the request
// configuration, banner views and the four full-screen formats with their events.
//
// Threads: every answer and event handler may run on a thread of the client (never inside the
// call that asked). Handlers are copied before they run, so setEvents/clearEvents may be called
// from anywhere, handlers included. Ads are handed out as shared pointers; releasing the last
// one counts as destroying the ad: its pending events are dropped.
#pragma once

#include "platform/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

using InitializationHandler = std::function<void(const InitializationStatus&)>;
using PaidHandler = std::function<void(const AdValue&)>;
using RewardHandler = std::function<void(const Reward&)>;

/// The events of a banner view; empty members are not called.
struct BannerEvents {
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void()> onOpened; // the player tapped the banner and its page opened
    std::function<void()> onClosed; // that page was closed
    PaidHandler onPaid;
};

class BannerView {
public:
    virtual ~BannerView() = default;

    virtual const std::string& unitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;

    /// Requests an ad for this view; answers onLoaded or onFailedToLoad later.
    virtual void load(const AdRequest& request) = 0;
    /// A new view is visible; hide and show switch that at once (no answer).
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    /// Removes the view; its pending events are dropped and its handlers released.
    virtual void destroy() = 0;
    virtual bool isDestroyed() const = 0;

    /// Replaces every handler of this view.
    virtual void setEvents(BannerEvents events) = 0;
    virtual void clearEvents() = 0;
};

/// The events of a full-screen ad (interstitial, rewarded, rewarded interstitial, app-open).
struct FullScreenAdEvents {
    std::function<void()> onOpened; // full-screen content shown ("presented")
    std::function<void()> onClosed; // full-screen content dismissed
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
    PaidHandler onPaid;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;

    virtual AdFormat format() const = 0;
    virtual const std::string& unitId() const = 0;
    /// False once shown, once destroyed, or while the client will not show it.
    virtual bool canShow() const = 0;
    /// The ad cannot be shown from now on; its pending events are dropped.
    virtual void destroy() = 0;
    virtual bool isDestroyed() const = 0;

    /// Replaces every handler of this ad (so each is attached once).
    virtual void setEvents(FullScreenAdEvents events) = 0;
    virtual void clearEvents() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    /// Puts the ad on screen: onOpened ... onClosed later, or onFailedToShow.
    virtual void show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    /// As InterstitialAd::show; `onReward` runs when the player has watched to the end,
    /// before onClosed.
    virtual void show(RewardHandler onReward) = 0;
    virtual Reward reward() const = 0;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    virtual void show(RewardHandler onReward) = 0;
    virtual Reward reward() const = 0;
};

/// The answer of a load: the ad, or an error (a faulty client may answer neither).
template <typename Ad>
using LoadHandler = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    /// Starts the client; `onComplete` runs once the client is ready (every call answers).
    virtual void initialize(InitializationHandler onComplete) = 0;
    /// Tags and rating applied to every later request.
    virtual void setRequestConfiguration(const RequestConfiguration& configuration) = 0;
    virtual RequestConfiguration requestConfiguration() const = 0;

    /// A new banner view, not loaded yet.
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadHandler<InterstitialAd> onLoaded) = 0;
    virtual void loadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadHandler<RewardedAd> onLoaded) = 0;
    virtual void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                          LoadHandler<RewardedInterstitialAd> onLoaded) = 0;
    virtual void loadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadHandler<AppOpenAd> onLoaded) = 0;
};

} // namespace platform
