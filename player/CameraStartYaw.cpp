#include "player/CameraStartYaw.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "game/GamePlay.h"
#include "platform/fpcontroller/FirstPersonCamera.h"

// In start, so the camera's own set-up (its awake) has run and the level controller has
// registered itself.
void CameraStartYaw::start() {
    auto* camera = gameObject().getComponentInChildren<platform::FirstPersonCamera>(true);
    if (!camera) {
        engine::Log::error(describe() + ": no FirstPersonCamera on its object or below it, so "
                                        "the view keeps its yaw; put it beside the camera");
        return;
    }
    // Without a level controller the camera keeps the yaw it set itself up with.
    GamePlay* game = GamePlay::instance.get().get();
    if (!game) return;
    float yaw = game->GetSpownPositionY();
    camera->targetYaw = yaw;
    camera->currentYaw = yaw;
}

void CameraStartYaw::reflect(engine::ComponentBuilder<CameraStartYaw>& /*t*/) {}
