// Rewarded interstitials: keeps one loaded, shows it on request and runs the caller's
// completion, not-completed or failure action on the main thread in a later frame.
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

class CSRewardedInterestitial : public engine::Component {
public:
    /// The live manager, found in the loaded scenes on first use; null when there is none.
    static CSRewardedInterestitial* Instance();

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
    /// Forwards to the hub's log function.
    void log(const std::string& msg);

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void reflect(engine::ComponentBuilder<CSRewardedInterestitial>& t);

private:
    void handle(services::detail::AdEvent& e);
    void onLoadAnswer(services::detail::AdEvent& e);

    // Outside answers wait here until the frame step takes them on the main thread; handlers
    // hold it weakly, so answers arriving after this manager is gone are dropped.
    services::detail::AdInbox inbox_;
    services::detail::FullScreenBook<platform::RewardedInterstitialAd> book_;
    static inline engine::RunStatic<engine::Ref<CSRewardedInterestitial>> instance_;
};
