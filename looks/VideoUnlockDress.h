// A dress button unlocked for good by watching a rewarded advertisement: its flag "dress_id"
// followed by `id` is stored, the lock overlay (its first child) goes and its image takes taps.
#pragma once

#include "engine/object/Component.h"
#include "engine/registry/RegistryFwd.h"

#include <string>

class VideoUnlockDress : public engine::Component {
public:
    int id = 0;

    /// Asks the service hub for a rewarded advertisement; watching it to the end unlocks.
    void Watch_video_btn();
    /// The advertisement's reward: stores the flag, then unlocks.
    void RewardedVideoComplete();

    /// "dress_id" followed by id ("dress_id2").
    std::string flagKey() const { return flagKeyOf(id); }
    static std::string flagKeyOf(int dressId) { return "dress_id" + std::to_string(dressId); }

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<VideoUnlockDress>& t);

private:
    void unlock();
};
