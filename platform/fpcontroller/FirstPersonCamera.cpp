/*
 * Turns pointer movement into a yaw and a pitch and writes them to the transforms each frame. With
 * a player above it in the hierarchy, yaw turns the player's body, whose facing steers the
 * walking, and pitch tilts only this object; without one, this object takes both. awake() finds
 * the player and takes the starting angles from the scene, so it must run before update().
 */
#include "platform/fpcontroller/FirstPersonCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/registry/Registry.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Euler angles come back as 0..360; the look works in -180..180.
float signedAngle(float degrees) {
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350
    // becomes -10 and -190 becomes 170.
    degrees = std::fmod(degrees, 360.0f);
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}
} // namespace

void FirstPersonCamera::awake() {
    // The first-person view is a camera: whoever aims through its centre needs its near plane.
    if (!gameObject().getComponent<engine::Camera>()) gameObject().addComponent<engine::Camera>();
    player_ =
        engine::Ref<FirstPersonPlayer>(gameObject().getComponentInParent<FirstPersonPlayer>());
    engine::Transform& body = player_ ? player_->transform() : transform();
    targetYaw = currentYaw = signedAngle(body.eulerAngles().y);
    // Without signedAngle() a camera tilted 10 degrees up, read back as 350, would be clamped to
    // maxPitch and start out looking down.
    pitch = std::clamp(signedAngle(transform().localEulerAngles().x), minPitch, maxPitch);
}

// Only the origin comes from the view; the direction is the transform's forward. Without a Camera
// the ray starts at the object's own position.
engine::Ray FirstPersonCamera::aimRay() const {
    engine::Ray ray;
    if (auto* view = gameObject().getComponent<engine::Camera>())
        ray.origin = view->viewportPointToRay({0.5f, 0.5f}).origin;
    else
        ray.origin = transform().position();
    ray.direction = transform().forward();
    return ray;
}

FirstPersonCamera* FirstPersonCamera::of(const FirstPersonPlayer& player) {
    return player.playerCamera ? player.playerCamera->gameObject().getComponent<FirstPersonCamera>()
                               : nullptr;
}

void FirstPersonCamera::update() {
    // Only the input is skipped while the player accepts none; the code below still runs, so a
    // smoothed turn finishes.
    if (!player_ || player_->acceptsInput()) {
        targetYaw += engine::Input::getAxis("Mouse X") * lookSensitivity;
        // Pointer up looks up, which is a smaller pitch.
        pitch -= engine::Input::getAxis("Mouse Y") * lookSensitivity;
    }
    // Runs even without input, so a pitch or limit set from elsewhere is also brought into range.
    pitch = std::clamp(pitch, minPitch, maxPitch);
    const double dt = gameObject().runtime().time().deltaTime;
    // The exponential makes smoothing independent of the frame rate: after yawSmoothTime seconds
    // about 63% of the gap is closed, whether in one frame or many. The branch for 0 also avoids
    // dividing by it.
    if (yawSmoothTime <= 0)
        currentYaw = targetYaw;
    else
        currentYaw += (targetYaw - currentYaw) *
                      static_cast<float>(1 - std::exp(-dt / static_cast<double>(yawSmoothTime)));

    engine::Transform& body = player_ ? player_->transform() : transform();
    if (player_) {
        body.setRotation(engine::Quaternion::euler(0, currentYaw, 0));
        transform().setLocalEulerAngles({pitch, 0, 0});
    } else {
        transform().setLocalEulerAngles({pitch, currentYaw, 0});
    }
}

void FirstPersonCamera::reflect(engine::ComponentBuilder<FirstPersonCamera>& t) {
    CRINDLE_FIELD(t, lookSensitivity);
    CRINDLE_FIELD(t, minPitch);
    CRINDLE_FIELD(t, maxPitch);
    CRINDLE_FIELD(t, yawSmoothTime);
    CRINDLE_FIELD(t, targetYaw);
    CRINDLE_FIELD(t, currentYaw);
    CRINDLE_FIELD(t, pitch);
}

} // namespace platform
