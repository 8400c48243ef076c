// A coin counter on screen with its own stored count ("total_coins", apart from the wallet): it
// counts up to the stored value on real time, and its buttons grant coins directly or through
// rewarded advertisements. The newest counter is the one registered; it destroys an older one.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"

class coins_handler : public engine::Component {
public:
    /// The counter created last.
    static inline engine::RunStatic<engine::Ref<coins_handler>> _instance;

    engine::Ref<engine::GameObject> coins_Anim; // shown when the animation reward is granted
    bool is_2xCoins = false;                    // a doubling reward is pending
    float wait = 0;                             // seconds of real time before a count-up starts

    void awake() override;
    void onEnable() override;

    void Update_coins();
    void Coins_anim();
    void Watch_video_to_get_coins();
    void Watch_video_to_get_2xcoins();
    void RewardedVideoComplete();

    static void reflect(engine::ComponentBuilder<coins_handler>& t);

private:
    engine::Routine countUp();
    void show(long long value);
    void requestVideo();
};
