// Rewarded videos: keeps one loaded, shows it on request and runs the caller's completion
// action (reward earned) or failure action on the main thread in a later frame.
#pragma once

#include "engine/registry/RegistryFwd.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/FullScreenAdManager.h"

#include <functional>
#include <memory>
#include <string>

class CSRewardedVideo
    : public services::detail::FullScreenAdManager<CSRewardedVideo, platform::RewardedAd> {
public:
    CSRewardedVideo();

    /// Ad unit identifier of the last load.
    std::string currentRewardVideoAdID;
    std::shared_ptr<platform::RewardedAd> rewardedVideoAd;
    platform::AdRequest RewardedAdRequest;
    std::function<void()> rewardedVideoAdCallbackAction;
    std::function<void()> mrewardedFailedCallback;
    /// The player earned the reward of the shown advertisement.
    bool rewardedVideoAdisCompleted = false;
    /// Set by the closed event; the frame step turns it into the completion action.
    bool rewardedVideoAdClosed = false;
    /// Set when a show found an advertisement that the client would not show.
    bool rewardedVideoAdHasFailed = false;

    void loadRewardedVideoAds();
    /// A rewarded video is held and the client says it can be shown.
    bool isRewardedVideoAdAvailable();
    /// The failure action may be empty.
    void showRewardedVideoAds(std::function<void()> rewardedAdCompleted,
                              std::function<void()> rewardedFailedCallback);

    void update() override;

    static void reflect(engine::ComponentBuilder<CSRewardedVideo>& t);

private:
    std::shared_ptr<platform::RewardedAd>& heldAd() override { return rewardedVideoAd; }
    void loadNext() override { loadRewardedVideoAds(); }
    void afterClosed(const std::shared_ptr<platform::RewardedAd>&) override {
        rewardedVideoAdClosed = true;
    }
    void rewardEarned() override { rewardedVideoAdisCompleted = true; }
    bool closeWaiting() const override { return rewardedVideoAdClosed; }
};
