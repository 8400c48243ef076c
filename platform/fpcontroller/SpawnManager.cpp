#include "platform/fpcontroller/SpawnManager.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/registry/Registry.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

namespace platform {

void SpawnManager::start() {
    startFeet_ = transform().position();
    startYaw_ = transform().eulerAngles().y;
}

// The first-person camera turns the body to its yaw in its update: a yaw preset in a start
// step (the level's start yaw, set on the camera) reaches the body only then.
void SpawnManager::lateUpdate() {
    if (startYawTaken_) return;
    startYaw_ = transform().eulerAngles().y;
    startYawTaken_ = true;
}

void SpawnManager::respawn() {
    engine::Vector3 feet = spawnPoint ? spawnPoint->position() : startFeet_;
    float yaw = spawnPoint ? spawnPoint->eulerAngles().y : startYaw_;
    if (auto* player = gameObject().getComponent<FirstPersonPlayer>())
        player->teleport(feet, yaw);
    else
        transform().setPosition(feet);
    died = false;
}

void SpawnManager::reflect(engine::ComponentBuilder<SpawnManager>& t) {
    CRINDLE_FIELD(t, died);
    CRINDLE_FIELD(t, spawnPoint);
    CRINDLE_METHOD(t, kill);
    CRINDLE_METHOD(t, respawn);
}

} // namespace platform
