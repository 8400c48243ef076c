/*
 * Pays 5 coins into the stored wallet for a completed video and brings the coin texts up to date.
 * A press on the reward button first checks for a network, then gives the hub two callbacks: one
 * pays, the other shows the no-internet notice. Both hold a Ref to the panel and look it up when
 * called, so a reward that outlives the panel is still paid, only without touching any text.
 */
#include "game/notEnoughCoins.h"

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "game/Constant.h"
#include "game/ScreenHelpers.h"
#include "game/Show_Value.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"

#include <string>

namespace {

constexpr int kReward = 5;

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

/// Logs the reward and adds it to the wallet; returns the new balance.
int payReward() {
    if (CSFirebase* f = CSFirebase::Instance()) f->logSimpleEvent("Crindle_GetCoinsReward");
    // Summed as long long, so a balance near the integer limit cannot wrap before it is clamped;
    // 10 becomes 15.
    int balance =
        clampToStoredInt(1LL * Constant::GetPlayerPrefs(PlayerPrefsNames::Fider) + kReward);
    Constant::SavePlayerPrefs(PlayerPrefsNames::Fider, balance);
    return balance;
}

} // namespace

void notEnoughCoins::onEnable() {
    if (engine::Text* t = coinTxt.get())
        if (auto* animator = t->gameObject().getComponent<engine::Animator>())
            animator->setEnabled(false);
    // A notice left up by an earlier attempt is cleared at each opening.
    setActive(NoInternetAvailable, false);
}

void notEnoughCoins::backbtnPressed() {
    playClickSound();
    gameObject().setActive(false);
}

void notEnoughCoins::GetRewerdpressed() {
    playClickSound();
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        setActive(NoInternetAvailable, true);
        engine::Log::info("Ads: no internet connection, no rewarded video offered");
        return;
    }
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    // The reward may come after the panel is gone (a scene load in between): the coins are the
    // player's all the same.
    engine::Ref<notEnoughCoins> self(this);
    hub->showRewardedVideoAds(
        [self] {
            if (notEnoughCoins* panel = self.get())
                panel->RewardedVideoComplete();
            else
                payReward();
        },
        [self] {
            if (notEnoughCoins* panel = self.get()) setActive(panel->NoInternetAvailable, true);
        });
}

void notEnoughCoins::RewardedVideoComplete() {
    // Called once and its result kept: payReward stores the new balance as well as returning it,
    // so a second call would pay again.
    std::string balance = std::to_string(payReward());
    if (engine::Text* t = coinTxt.get()) t->setText(balance);
    if (engine::Text* t = parentCoinsTxt.get()) t->setText(balance);
    if (Show_Value* display = gameObject().runtime().findObjectOfType<Show_Value>())
        display->SetGameStates();
    // Closes the panel through the back button's handler, so the click sounds here too.
    backbtnPressed();
}

void notEnoughCoins::reflect(engine::ComponentBuilder<notEnoughCoins>& t) {
    CRINDLE_FIELD(t, NoInternetAvailable);
    CRINDLE_FIELD(t, coinTxt);
    CRINDLE_FIELD(t, parentCoinsTxt);
    CRINDLE_METHOD(t, backbtnPressed);
    CRINDLE_METHOD(t, GetRewerdpressed);
    CRINDLE_METHOD(t, RewardedVideoComplete);
}
