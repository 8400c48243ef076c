// Rewarded videos: keeps one loaded, shows it on request and runs the caller's completion
// action (reward earned) or failure action on the main thread in a later frame.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"
#include "services/detail/AdInbox.h"
#include "services/detail/AdSupport.h"
#include "services/detail/FullScreenBook.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CSRewardedVideo : public engine::Component {
public:
    /// The live manager, found in the loaded scenes on first use; null when there is none.
    static CSRewardedVideo* Instance();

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
    /// Forwards to the hub's log function.
    void log(const std::string& msg);

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::ComponentBuilder<CSRewardedVideo>& t);

private:
    void handle(services::detail::AdEvent& e);
    void onLoadAnswer(services::detail::AdEvent& e);

    // Outside answers wait here until the frame step takes them on the main thread; handlers
    // hold it weakly, so answers arriving after this manager is gone are dropped.
    services::detail::AdInbox inbox_;
    services::detail::FullScreenBook<platform::RewardedAd> book_;
    static inline engine::RunStatic<engine::Ref<CSRewardedVideo>> instance_;
};
