#include "looks/VideoUnlockDress.h"

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/Registry.h"
#include "engine/ui/Image.h"
#include "game/Store.h"
#include "services/CSUtility.h"

void VideoUnlockDress::onEnable() {
    if (gameStore().getInt(flagKey()) == 1) unlock();
}

void VideoUnlockDress::Watch_video_btn() {
    CSUtility* hub = CSUtility::Instance();
    if (!hub) return;
    // The reward arrives in a later frame; the card may be gone by then (the player left the
    // screen), but the video was watched, so the dress is still unlocked for good.
    engine::Ref<VideoUnlockDress> self(this);
    std::string key = flagKey();
    hub->showRewardedVideoAds(
        [self, key] {
            if (VideoUnlockDress* card = self.get())
                card->RewardedVideoComplete();
            else
                gameStore().setInt(key, 1);
        },
        nullptr);
}

void VideoUnlockDress::RewardedVideoComplete() {
    gameStore().setInt(flagKey(), 1);
    unlock();
}

void VideoUnlockDress::unlock() {
    if (engine::Transform* overlay = transform().child(0)) overlay->gameObject().setActive(false);
    if (auto* image = gameObject().getComponent<engine::Image>()) image->setRaycastTarget(true);
}

void VideoUnlockDress::reflect(engine::ComponentBuilder<VideoUnlockDress>& t) {
    CRINDLE_FIELD(t, id);
    CRINDLE_METHOD(t, Watch_video_btn);
    CRINDLE_METHOD(t, RewardedVideoComplete);
}
