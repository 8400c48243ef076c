// Rewarded interstitials: keeps one loaded, shows it on request and runs the caller's
// completion, not-completed or failure action on the main thread in a later frame.
#pragma once

#include "engine/registry/RegistryFwd.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/FullScreenAdManager.h"

#include <functional>
#include <memory>

class CSRewardedInterestitial
    : public services::detail::FullScreenAdManager<CSRewardedInterestitial,
                                                   platform::RewardedInterstitialAd> {
public:
    CSRewardedInterestitial();

    std::function<void()> rewardedInterNotCompletedCallBack;
    std::function<void()> rewardedInterCompletedCallBack;
    std::function<void()> mrewardedInterFailedCallback;
    std::shared_ptr<platform::RewardedInterstitialAd> rewardedInterstitialAd;
    /// Set by the dismissed event; the frame step runs the completion or not-completed action.
    bool rewardedInterAdClosed = false;
    /// The player earned the reward.
    bool rewardedInterAdCompleted = false;
    platform::AdRequest RewardedInterRequest;
    /// Set when a show found nothing held; the frame step runs the failure action.
    bool AdFailedtoShow = false;

    void loadRewardedInterestitial();
    /// One is held and the client says it can be shown.
    bool isRewardedIntertitialAvailable();
    /// Any of the three actions may be empty.
    void showRewardedIntertitial(std::function<void()> rewardedInterestitalCompleted,
                                 std::function<void()> rewardedInterestitalNotCompleted,
                                 std::function<void()> rewardedInterFailedCallback);

    void update() override;

    static void reflect(engine::ComponentBuilder<CSRewardedInterestitial>& t);

private:
    std::shared_ptr<platform::RewardedInterstitialAd>& heldAd() override {
        return rewardedInterstitialAd;
    }
    void loadNext() override { loadRewardedInterestitial(); }
    void afterClosed(const std::shared_ptr<platform::RewardedInterstitialAd>&) override {
        rewardedInterAdClosed = true;
    }
    void rewardEarned() override { rewardedInterAdCompleted = true; }
    bool closeWaiting() const override { return rewardedInterAdClosed; }
};
