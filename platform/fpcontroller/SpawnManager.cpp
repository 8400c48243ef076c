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
