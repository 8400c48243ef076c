#include "game/RewardedInterPanel.h"

#include "engine/registry/Registry.h"
#include "platform/ads/AdTypes.h"
#include "services/CSUtility.h"

#include <string>

namespace {
constexpr int kCountFrom = 5;
}

// Every opening counts from 5: a panel closed mid-count (its object switched off by something
// else) does not carry the rest of that count into the next offer.
void RewardedInterPanel::takeOffer(std::function<void()> reward, const std::string& message,
                                   bool noThanksAd) {
    Reward = std::move(reward);
    if (engine::Text* text = RewardMsg.get()) text->setText(message);
    NothankAd = noThanksAd;
}

void RewardedInterPanel::onEnable() {
    i = kCountFrom;
    timer = startRoutine(StartTimer());
}

// Real time: the offer comes while game time is frozen after a result.
engine::Routine RewardedInterPanel::StartTimer() {
    while (i > 0) {
        if (engine::Text* t = msg.get()) t->setText(std::to_string(i));
        co_await engine::WaitRealSeconds{1};
        --i;
    }
    timer = {};
    if (CSUtility* hub = CSUtility::Instance())
        hub->showRewardedIntertitial(Reward, nullptr, nullptr);
    i = kCountFrom;
    close();
}

void RewardedInterPanel::Nothanks() {
    if (timer) stopRoutine(timer);
    timer = {};
    i = kCountFrom;
    if (NothankAd)
        if (CSUtility* hub = CSUtility::Instance()) hub->ShowInterestitial(nullptr);
    close();
}

void RewardedInterPanel::close() {
    gameObject().setActive(false);
    if (CSUtility* hub = CSUtility::Instance())
        hub->showBigBanner(platform::AdPosition::BottomLeft);
}

void RewardedInterPanel::reflect(engine::ComponentBuilder<RewardedInterPanel>& t) {
    CRINDLE_FIELD(t, msg);
    CRINDLE_FIELD(t, RewardMsg);
    CRINDLE_FIELD(t, Reward);
    CRINDLE_FIELD(t, NothankAd);
    CRINDLE_METHOD(t, Nothanks);
}
