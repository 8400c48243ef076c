#include "game/coins_handler.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"
#include "game/ScreenHelpers.h"
#include "game/Store.h"
#include "services/CSUtility.h"

#include <string>

namespace {

constexpr const char* kCounterKey = "total_coins";
constexpr int kAnimationReward = 100;
constexpr int kVideoReward = 500;
constexpr float kAnimationWait = 0.5f;
constexpr double kCountStep = 0.025; // seconds of real time between shown values

int counter() {
    return gameStore().getInt(kCounterKey);
}
void storeCounter(long long value) {
    gameStore().setInt(kCounterKey, clampToStoredInt(value));
}
/// What a completed video grants: the pending doubling, else the video's coins.
void grantVideoReward(bool doubling) {
    storeCounter(doubling ? 2LL * counter() : 1LL * counter() + kVideoReward);
}

} // namespace

void coins_handler::awake() {
    coins_handler* older = _instance.get().get();
    if (older && older != this) gameObject().runtime().destroy(*older);
    _instance = engine::Ref<coins_handler>(this);
}

void coins_handler::onEnable() {
    startRoutine(countUp());
}

void coins_handler::Update_coins() {
    startRoutine(countUp());
}

void coins_handler::Coins_anim() {
    if (engine::GameObject* anim = coins_Anim.get()) anim->setActive(true);
    wait = kAnimationWait;
    storeCounter(1LL * counter() + kAnimationReward);
    startRoutine(countUp());
}

void coins_handler::Watch_video_to_get_coins() {
    requestVideo();
}

void coins_handler::Watch_video_to_get_2xcoins() {
    is_2xCoins = true;
    requestVideo();
}

void coins_handler::requestVideo() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    // The reward may come after this counter is gone (a scene load in between): the coins are
    // the player's all the same, by the pending flag as it stood when the video was asked for.
    engine::Ref<coins_handler> self(this);
    bool doubling = is_2xCoins;
    hub->showRewardedVideoAds(
        [self, doubling] {
            if (coins_handler* c = self.get())
                c->RewardedVideoComplete();
            else
                grantVideoReward(doubling);
        },
        nullptr);
}

void coins_handler::RewardedVideoComplete() {
    grantVideoReward(is_2xCoins);
    is_2xCoins = false;
    startRoutine(countUp());
}

// Real time throughout: the counter runs on screens shown while game time is frozen. Several
// count-ups may run at once; each ends on the value stored at its own end.
engine::Routine coins_handler::countUp() {
    co_await engine::WaitRealSeconds{wait};
    const int start = counter();
    const long long step = start / 2; // truncated toward zero
    // Wide enough that the last step past a counter near the integer limit cannot wrap.
    long long v = 10;
    for (;;) {
        int now = counter();
        if (v > now) {
            show(now);
            co_return;
        }
        show(v);
        co_await engine::WaitRealSeconds{kCountStep};
        v += step;
    }
}

void coins_handler::show(long long value) {
    engine::Transform& t = transform();
    if (t.childCount() == 0) return;
    if (auto* text = t.child(0)->gameObject().getComponent<engine::Text>())
        text->setText(std::to_string(value));
}

void coins_handler::reflect(engine::ComponentBuilder<coins_handler>& t) {
    CRINDLE_FIELD(t, coins_Anim);
    CRINDLE_FIELD(t, is_2xCoins);
    CRINDLE_FIELD(t, wait);
    CRINDLE_METHOD(t, Update_coins);
    CRINDLE_METHOD(t, Coins_anim);
    CRINDLE_METHOD(t, Watch_video_to_get_coins);
    CRINDLE_METHOD(t, Watch_video_to_get_2xcoins);
    CRINDLE_METHOD(t, RewardedVideoComplete);
}
