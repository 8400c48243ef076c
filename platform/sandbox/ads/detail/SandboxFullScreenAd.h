// The sandbox's full-screen ads: one logic object for the four formats, wrapped in a small class
// per format interface. Scheduled events hold the logic weakly through the wrapper's own count,
// so releasing or destroying the ad drops them.
#pragma once

#include "platform/ads/AdNetwork.h"
#include "platform/sandbox/ads/detail/AdNetworkCore.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::detail {

class FullScreenLogic {
public:
    FullScreenLogic(std::weak_ptr<AdNetworkCore> core, AdFormat format, std::string unitId,
                    Reward reward);
    /// Runs when the last reference to the ad is gone: drops its pending events.
    ~FullScreenLogic();
    FullScreenLogic(const FullScreenLogic&) = delete;
    FullScreenLogic& operator=(const FullScreenLogic&) = delete;

    /// `self` shares the owning ad's count; scheduled events keep only a weak copy.
    void bindSelf(const std::shared_ptr<FullScreenLogic>& self) { self_ = self; }

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    Reward reward() const { return reward_; }
    bool canShow() const;
    void show(RewardHandler onReward, bool rewarded);
    void destroy();
    bool isDestroyed() const { return destroyed_.load(); }
    void setEvents(FullScreenAdEvents events);
    void clearEvents();

    ScreenId screenId() const { return screenId_; }
    /// The ad as the screen shows it, while it is on screen and not closed by the person.
    std::optional<ScreenAd> onScreen() const;
    /// The person closes the ad at `at` (virtual seconds): closed, and no reward when the
    /// countdown has not ended. False when the ad is not waiting for the person.
    bool personCloses(double at);
    /// The person clicks the ad (once per ad). False when the ad is not waiting for the person.
    bool personClicks();
    /// The person left while the ad was shown: it closes now if it is on screen, else at the
    /// end of its countdown (as if watched).
    void personLeft();

private:
    using Fire = void (*)(FullScreenLogic&, const AdError&, const AdValue&);
    void post(double at, const char* event, Fire fire, AdError error = {}, AdValue value = {});
    void leaveScreen();

    static void fireOpened(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void fireClosed(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void fireFailedToShow(FullScreenLogic& ad, const AdError& error, const AdValue&);
    static void fireImpression(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void fireClicked(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void firePaid(FullScreenLogic& ad, const AdError&, const AdValue& value);
    static void fireReward(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void fireLeftScreen(FullScreenLogic& ad, const AdError&, const AdValue&);
    static void fireWatchedReward(FullScreenLogic& ad, const AdError&, const AdValue&);
    void showToPerson(const AdFormatSettings& s, double opened, bool rewarded);
    void postOpening(const AdFormatSettings& s, double opened);
    void postClosed(double at, const AdEventFaults& f);
    void postReward(double at, const AdEventFaults& f, Fire fire);

    const std::weak_ptr<AdNetworkCore> core_;
    const AdFormat format_;
    const std::string unitId_;
    const Reward reward_;
    const ScreenId screenId_;
    std::weak_ptr<FullScreenLogic> self_;
    std::atomic<bool> destroyed_{false};

    mutable std::mutex mutex_;
    FullScreenAdEvents events_;
    RewardHandler onReward_;
    bool shown_ = false;
    bool onScreen_ = false;
    // Set by show(): the countdown's end, and whether a person at the screen decides the rest.
    double endsAt_ = 0;
    bool rewarded_ = false;
    bool personDecides_ = false;
    AdEventFaults faults_;
    // What the person did.
    std::optional<double> closedAt_;
    bool clicked_ = false;
    bool rewardEarned_ = false;
};

template <typename Interface> class FullScreenAdBase : public Interface {
public:
    FullScreenAdBase(std::weak_ptr<AdNetworkCore> core, AdFormat format, std::string unitId,
                     Reward reward)
        : logic_(std::move(core), format, std::move(unitId), std::move(reward)) {}

    AdFormat format() const override { return logic_.format(); }
    const std::string& unitId() const override { return logic_.unitId(); }
    bool canShow() const override { return logic_.canShow(); }
    void destroy() override { logic_.destroy(); }
    bool isDestroyed() const override { return logic_.isDestroyed(); }
    void setEvents(FullScreenAdEvents events) override { logic_.setEvents(std::move(events)); }
    void clearEvents() override { logic_.clearEvents(); }

    void bindSelf(const std::shared_ptr<FullScreenAdBase>& self) {
        logic_.bindSelf(std::shared_ptr<FullScreenLogic>(self, &logic_));
    }

protected:
    FullScreenLogic logic_;
};

class SandboxInterstitialAd final : public FullScreenAdBase<InterstitialAd> {
public:
    using FullScreenAdBase::FullScreenAdBase;
    void show() override { logic_.show({}, false); }
};

class SandboxAppOpenAd final : public FullScreenAdBase<AppOpenAd> {
public:
    using FullScreenAdBase::FullScreenAdBase;
    void show() override { logic_.show({}, false); }
};

class SandboxRewardedAd final : public FullScreenAdBase<RewardedAd> {
public:
    using FullScreenAdBase::FullScreenAdBase;
    void show(RewardHandler onReward) override { logic_.show(std::move(onReward), true); }
    Reward reward() const override { return logic_.reward(); }
};

class SandboxRewardedInterstitialAd final : public FullScreenAdBase<RewardedInterstitialAd> {
public:
    using FullScreenAdBase::FullScreenAdBase;
    void show(RewardHandler onReward) override { logic_.show(std::move(onReward), true); }
    Reward reward() const override { return logic_.reward(); }
};

/// Makes a sandbox ad of type `Ad` and binds its logic to its own reference count.
template <typename Ad>
std::shared_ptr<Ad> makeFullScreenAd(std::weak_ptr<AdNetworkCore> core, AdFormat format,
                                     std::string unitId, Reward reward) {
    auto ad = std::make_shared<Ad>(std::move(core), format, std::move(unitId), std::move(reward));
    ad->bindSelf(ad);
    return ad;
}

} // namespace platform::detail
