// The ad test scene's buttons: each calls one public operation of the service hub, so every
// advertisement format, the rating dialog and the custom remote defaults can be tried by hand.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"
#include "services/CSFirebase.h"

class AdCallingSampleScript : public engine::Component {
public:
    /// A text element of the scene; no operation writes it.
    engine::Ref<engine::Text> logText;

    void initAds();
    void showBanner();
    void hideBanner();
    /// Only while the hub's DoubleBannerAds is on.
    void showBigBanner();
    void hideBigBanner();
    void showAdaptive();
    void showInter();
    void showRewardedAd();
    void showRewardedInterestitial();
    void showRateUS();
    void changeScene();
    void backtoMainScene();
    void showIconAdScene();

    void interAdClosed();
    void RewardedVideoSuccessCallback();
    void RewardedVideoFailedCallback();
    void rewardedInterCompleted();
    void rewardedInterNotCompleted();
    void rewardedInterFailed();
    /// A custom remote-defaults hook: adds "Pelmo" .. "Pelmo4" = 1 .. 4.
    void customRemote(CSFirebase::Defaults& obj);

    /// Adds customRemote's keys to the remote defaults as soon as the analytics service is
    /// usable (before that the defaults do not exist and the hook would be refused).
    void start() override;

    static void reflect(engine::ComponentBuilder<AdCallingSampleScript>& t);

private:
    /// An action that calls `method` on this component while it exists.
    std::function<void()> action(void (AdCallingSampleScript::*method)());
    engine::Routine addCustomRemoteWhenUsable();
};
