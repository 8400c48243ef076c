// The first-person camera's look: the pointer axes "Mouse X" and "Mouse Y" turn the player's
// body (yaw) and this object (pitch, clamped).
//
// What it implements
// - `targetYaw`, where the look is heading, and `currentYaw`, where the body faces now; the
//   current yaw follows the target with `yawSmoothTime` of game-time smoothing (0: at once).
//   Both start at the body's yaw when the camera wakes, so a game component may set them both
//   in its own start to face a chosen way without a turn.
// - Pitch on this object, kept between `minPitch` and `maxPitch` degrees (positive looks down).
// - No look while the player's controls are off or the player has died.
//
// - The view: an engine Camera on this object (added when the scene gives none), whose centre
//   is the aim ray that picking and the scenario's aiming use.
//
// What it leaves out: drawing (the front-end draws through the Camera).
#pragma once

#include "engine/math/Ray.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class FirstPersonPlayer;

class FirstPersonCamera : public engine::Component {
public:
    /// Degrees per unit of the pointer axes.
    float lookSensitivity = 2;
    float minPitch = -80;
    float maxPitch = 80;
    float yawSmoothTime = 0;
    float targetYaw = 0;
    float currentYaw = 0;
    float pitch = 0;

    /// The aim ray: from the centre of the view (viewport point 0.5, 0.5) on the near plane,
    /// along the camera's forward direction.
    engine::Ray aimRay() const;
    /// The player's first-person camera (its `playerCamera`), or null.
    static FirstPersonCamera* of(const FirstPersonPlayer& player);

    void awake() override;
    void update() override;

    static void reflect(engine::ComponentBuilder<FirstPersonCamera>& t);

private:
    engine::Ref<FirstPersonPlayer> player_;
};

} // namespace platform
