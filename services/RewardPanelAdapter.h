// The hub's view of the rewarded-interstitial offer panel of the level result flow. The hub's
// `RewardPanel` field refers to the panel's object; the panel component on that object
// implements this interface (class RewardedInterPanel : public engine::Component,
// public RewardPanelAdapter), so the service layer does not depend on the game's panels.
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class RewardPanelAdapter {
public:
    virtual ~RewardPanelAdapter() = default;

    /// Sets the panel's `Reward` action, the text of its `RewardMsg` and its `NothankAd`;
    /// the hub then activates the panel's object.
    virtual void setRewardOffer(std::function<void()> Reward, const std::string& msg,
                                bool NoThanksAd) = 0;
};

/// The first component on `panelObject` that implements the adapter, or null.
RewardPanelAdapter* findRewardPanelAdapter(const engine::GameObject& panelObject);
