// The countdown offer panel the service hub opens before a rewarded interstitial: it counts 5
// to 1 on real time, then shows the advertisement (whose completion runs `Reward`) unless the
// player declines. The hub hands it the offer through `RewardOfferPanel`, since the service
// layer cannot name the game's classes.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"
#include "services/RewardOfferPanel.h"

#include <functional>

class RewardedInterPanel : public engine::Component, public RewardOfferPanel {
public:
    engine::Ref<engine::Text> msg;       // the countdown number
    engine::Ref<engine::Text> RewardMsg; // set by the hub when it opens the panel
    std::function<void()> Reward;        // the advertisement's completed action; set by the hub
    bool NothankAd = true;               // declining shows an interstitial

    void takeOffer(std::function<void()> reward, const std::string& message,
                   bool noThanksAd) override;
    void onEnable() override;
    /// Declines the offer (the panel's decline button).
    void Nothanks();
    /// The countdown, begun when the panel becomes active.
    engine::Routine StartTimer();

    static void reflect(engine::ComponentBuilder<RewardedInterPanel>& t);

private:
    void close();

    int i = 5; // seconds left in the countdown
    engine::RoutineHandle timer;
};
