// The first-person player: an upright capsule walked, run, jumped and crouched by the named
// axes "Horizontal" and "Vertical" and three keys, in physics steps.
//
// What it implements
// - Movement on a kinematic capsule (the Rigidbody is what lets trigger zones see the player).
//   The object's origin is at the feet; the capsule stands on it. Walls are found by rays cast
//   from inside the capsule along the move at three heights and three points across, so the
//   player stops at them and slides along them; the ground and ceilings by rays down and up
//   from its middle. A ledge up to `stepOffset` is stepped onto, a gap is fallen into.
// - Gravity of its own (`gravity`, units per second squared) and a jump of `jumpHeight`.
// - Crouch while `crouchKey` is held: the capsule and the camera go down to `crouchHeight`;
//   standing up waits until nothing is above the head.
// - `controlsEnabled` false (or the spawn manager's `died` flag) ignores every input: the
//   player stops walking but still falls and lands. So does `onScreenControls` switched off:
//   what takes the on-screen controls away (a guard's catch, a cut scene) takes the keyboard's
//   and the mouse's input with them, as a touch screen then has none left.
// - The door keys the player carries (DoorKey adds them, Door asks for them).
//
// What it leaves out
// - Look: the first-person camera (FirstPersonCamera) turns this object's yaw.
// - Slopes are climbed only as a series of small steps; there is no slope limit, no pushing of
//   dynamic bodies beyond what the kinematic capsule does, and an obstacle thinner than the gap
//   between two probe rays can be walked into.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class CapsuleCollider;
template <class T> class ComponentBuilder;
class Transform;
} // namespace engine

namespace platform {

class FirstPersonPlayer : public engine::Component {
public:
    // Speeds in units per second.
    float walkSpeed = 4;
    float runSpeed = 7;
    float crouchSpeed = 2;
    float jumpHeight = 1;
    float gravity = 20;
    float radius = 0.35f;
    float standingHeight = 1.8f;
    float crouchHeight = 1.0f;
    /// The highest ledge walked onto without a jump.
    float stepOffset = 0.3f;
    /// The camera's distance below the top of the capsule.
    float eyeBelowTop = 0.15f;
    std::string runKey = "LeftShift";
    std::string jumpKey = "Space";
    std::string crouchKey = "C";
    /// Off: input is ignored (a cut scene or a catch has taken the controls away).
    bool controlsEnabled = true;
    /// The on-screen controls (the stick, or the object holding them); may be empty. While it
    /// is inactive in the hierarchy, input is ignored as with `controlsEnabled` off.
    engine::Ref<engine::GameObject> onScreenControls;
    /// The first-person camera's object; empty means the first child with a FirstPersonCamera.
    engine::Ref<engine::Transform> playerCamera;

    bool isGrounded() const { return grounded_; }
    bool isCrouching() const { return crouching_; }
    engine::Vector3 velocity() const { return velocity_; }
    /// Input counts only while the controls are enabled and the player is alive.
    bool acceptsInput() const;
    /// Puts the player at `feet` facing `yaw` degrees, at rest (respawn, level start).
    void teleport(engine::Vector3 feet, float yaw);

    void addDoorKey(const std::string& keyId);
    bool hasDoorKey(const std::string& keyId) const;

    void awake() override;
    void update() override;
    void fixedUpdate() override;

    static void reflect(engine::ComponentBuilder<FirstPersonPlayer>& t);

private:
    float height() const { return crouching_ ? crouchHeight : standingHeight; }
    void setCrouching(bool crouch);
    bool roomToStand() const;
    bool jumpPressed();
    engine::Vector3 moveAcross(engine::Vector3 feet, engine::Vector3 move) const;
    engine::Vector3 moveUpOrDown(engine::Vector3 feet, float dy);

    engine::CapsuleCollider* capsule_ = nullptr;
    engine::Vector3 velocity_;
    bool grounded_ = false;
    bool crouching_ = false;
    bool jumpQueued_ = false;
    std::uint64_t jumpSeenFrame_ = ~std::uint64_t{0};
    std::vector<std::string> doorKeys_;
};

} // namespace platform
