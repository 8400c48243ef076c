// The not-enough-coins panel the look shop opens: it offers a rewarded advertisement that adds
// 5 coins to the wallet, or shows its no-internet notice when no advertisement can be offered.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"

class notEnoughCoins : public engine::Component {
public:
    engine::Ref<engine::GameObject> NoInternetAvailable;
    engine::Ref<engine::Text> coinTxt;        // the panel's own coin text
    engine::Ref<engine::Text> parentCoinsTxt; // the coin text of the screen under the panel

    void onEnable() override;
    void backbtnPressed();
    void GetRewerdpressed();
    void RewardedVideoComplete();

    static void reflect(engine::ComponentBuilder<notEnoughCoins>& t);
};
