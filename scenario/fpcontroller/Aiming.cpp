#include "scenario/fpcontroller/Aiming.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scenario {

namespace {

/// Where to aim on `target`: the centre of its first solid collider (on it or below it), or
/// its origin when it has none.
engine::Vector3 aimPoint(const engine::GameObject& target) {
    for (auto* c : target.getComponentsInChildren<engine::Collider>())
        if (!c->isTrigger()) return c->transform().transformPoint(c->center());
    return target.transform().position();
}

float signedDegrees(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

// At most this many degrees of turn a frame, as a quick flick of the finger would give.
constexpr float kTurnPerFrame = 15;

} // namespace

platform::FirstPersonCamera* aimingCamera(engine::Runtime& runtime) {
    if (auto* player = runtime.findObjectOfType<platform::FirstPersonPlayer>())
        if (auto* camera = platform::FirstPersonCamera::of(*player)) return camera;
    return runtime.findObjectOfType<platform::FirstPersonCamera>();
}

engine::GameObject* aimHit(const platform::FirstPersonCamera& camera, float reach,
                           float* distance) {
    engine::Ray aim = camera.aimRay();
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(aim.origin, aim.direction, hit, reach)) return nullptr;
    if (distance) *distance = hit.distance;
    return hit.gameObject();
}

bool aimsAt(const platform::FirstPersonCamera& camera, const engine::GameObject& target) {
    const engine::GameObject* hit = aimHit(camera, std::numeric_limits<float>::infinity());
    return hit && (hit == &target || hit->transform().isChildOf(target.transform()));
}

void turnTowards(const platform::FirstPersonCamera& camera, const engine::GameObject& target) {
    // Turn what the look is heading for (the target yaw, the pitch) towards the target; a
    // smoothed yaw then catches up by itself.
    engine::Vector3 to = aimPoint(target) - camera.transform().position();
    float yaw = std::atan2(to.x, to.z) * 57.29578f;
    float pitch = -std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * 57.29578f;
    float turnYaw =
        std::clamp(signedDegrees(yaw - camera.targetYaw), -kTurnPerFrame, kTurnPerFrame);
    float turnPitch = std::clamp(pitch - camera.pitch, -kTurnPerFrame, kTurnPerFrame);
    engine::Input::setAxis("Mouse X", turnYaw / camera.lookSensitivity);
    // Pointer up looks up, which is a smaller pitch.
    engine::Input::setAxis("Mouse Y", -turnPitch / camera.lookSensitivity);
}

} // namespace scenario
