/*
 * Holds an object upright by rewriting its rotation late in the frame: awake settles whose yaw to
 * follow, and lateUpdate builds a fresh rotation from that yaw alone, so no pitch or roll carries
 * over.
 */
#include "platform/fpcontroller/LegsModel.h"

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/registry/Registry.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

namespace platform {

void LegsModel::awake() {
    // A body set beforehand wins; with no player found it stays empty and lateUpdate does nothing.
    if (!body)
        if (auto* player = gameObject().getComponentInParent<FirstPersonPlayer>())
            body = engine::Ref<engine::Transform>(&player->transform());
}

void LegsModel::lateUpdate() {
    // After the look has turned the body this frame.
    if (!body) return;
    // A body yaw of 90 with a yawOffset of 10 gives 100.
    transform().setRotation(engine::Quaternion::euler(0, body->eulerAngles().y + yawOffset, 0));
}

void LegsModel::reflect(engine::ComponentBuilder<LegsModel>& t) {
    CRINDLE_FIELD(t, body);
    CRINDLE_FIELD(t, yawOffset);
}

} // namespace platform
