// The player's life: the `died` flag the game reads, and a respawn at the spawn place.
//
// What it implements
// - `kill()` sets `died` (the player then ignores input); `respawn()` puts the player back at
//   `spawnPoint` (or where it stood when the scene started), facing its way, and clears `died`.
//   Without a spawn point the way is the one the body faced after the first frame's updates,
//   so a view turned in a start step (the game's start yaw) counts.
//
// What it leaves out
// - Health, damage and a death animation: the game decides when the player dies.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
template <class T> class ComponentBuilder;
class Transform;
} // namespace engine

namespace platform {

class SpawnManager : public engine::Component {
public:
    bool died = false;
    /// Where a respawn puts the player; empty means its place at start.
    engine::Ref<engine::Transform> spawnPoint;

    void kill() { died = true; }
    void respawn();

    void start() override;
    void lateUpdate() override;

    static void reflect(engine::ComponentBuilder<SpawnManager>& t);

private:
    engine::Vector3 startFeet_;
    float startYaw_ = 0;
    bool startYawTaken_ = false;
};

} // namespace platform
