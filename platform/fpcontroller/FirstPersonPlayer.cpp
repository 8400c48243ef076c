#include "platform/fpcontroller/FirstPersonPlayer.h"

#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/SpawnManager.h"

#include <algorithm>
#include <cmath>

namespace platform {

using engine::Input;
using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;

namespace {
// The gap kept between the capsule and what it stops at, so the next step's rays start clear.
constexpr float kSkin = 0.02f;
// How far below the feet the ground still holds a walking player (keeps it on small drops).
constexpr float kGroundSnap = 0.1f;

Vector3 flat(Vector3 v) {
    return Vector3{v.x, 0, v.z}.normalized();
}
} // namespace

bool FirstPersonPlayer::acceptsInput() const {
    if (!controlsEnabled) return false;
    // The keys and the mouse feed the same axes as the on-screen controls: with those gone, a
    // desktop player would otherwise walk away under a catch's cut scene.
    if (engine::GameObject* controls = onScreenControls.get())
        if (!controls->activeInHierarchy()) return false;
    auto* spawn = gameObject().getComponent<SpawnManager>();
    return !spawn || !spawn->died;
}

void FirstPersonPlayer::teleport(Vector3 feet, float yaw) {
    transform().setPosition(feet);
    transform().setRotation(engine::Quaternion::euler(0, yaw, 0));
    velocity_ = {};
    grounded_ = false;
    if (playerCamera)
        if (auto* camera = playerCamera->gameObject().getComponent<FirstPersonCamera>())
            camera->targetYaw = camera->currentYaw = yaw;
}

void FirstPersonPlayer::addDoorKey(const std::string& keyId) {
    if (!hasDoorKey(keyId)) doorKeys_.push_back(keyId);
}

bool FirstPersonPlayer::hasDoorKey(const std::string& keyId) const {
    return std::find(doorKeys_.begin(), doorKeys_.end(), keyId) != doorKeys_.end();
}

void FirstPersonPlayer::awake() {
    // The capsule and a kinematic body come with the player when the scene gives none.
    capsule_ = gameObject().getComponent<engine::CapsuleCollider>();
    if (!capsule_) capsule_ = &gameObject().addComponent<engine::CapsuleCollider>();
    capsule_->setRadius(radius);
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) body = &gameObject().addComponent<engine::Rigidbody>();
    body->setIsKinematic(true);
    if (!playerCamera)
        if (auto* camera = gameObject().getComponentInChildren<FirstPersonCamera>(true))
            playerCamera = engine::Ref<engine::Transform>(&camera->transform());
    setCrouching(false);
}

void FirstPersonPlayer::setCrouching(bool crouch) {
    crouching_ = crouch;
    capsule_->setHeight(height());
    capsule_->setCenter({0, height() / 2, 0});
    if (playerCamera) {
        Vector3 eye = playerCamera->localPosition();
        eye.y = height() - eyeBelowTop;
        playerCamera->setLocalPosition(eye);
    }
}

bool FirstPersonPlayer::roomToStand() const {
    Vector3 middle = transform().position() + Vector3::up() * (crouchHeight / 2);
    return !Physics::raycast(middle, Vector3::up(), standingHeight - crouchHeight / 2 + kSkin);
}

bool FirstPersonPlayer::jumpPressed() {
    // The key is down for a whole frame, which may hold several physics steps or none: a press
    // counts once, in the first step of its frame, or in the next step after a frame without.
    std::uint64_t frame = gameObject().runtime().time().frameCount;
    bool pressed = jumpQueued_;
    if (Input::getKeyDown(jumpKey) && jumpSeenFrame_ != frame) pressed = true;
    if (Input::getKeyDown(jumpKey)) jumpSeenFrame_ = frame;
    jumpQueued_ = false;
    return pressed;
}

void FirstPersonPlayer::update() {
    std::uint64_t frame = gameObject().runtime().time().frameCount;
    if (acceptsInput() && Input::getKeyDown(jumpKey) && jumpSeenFrame_ != frame) {
        jumpQueued_ = true;
        jumpSeenFrame_ = frame;
    }
}

void FirstPersonPlayer::fixedUpdate() {
    const float dt = static_cast<float>(gameObject().runtime().time().fixedDeltaTime);
    float h = 0, v = 0;
    bool run = false, crouch = false, jump = false;
    if (acceptsInput()) {
        h = Input::getAxis("Horizontal");
        v = Input::getAxis("Vertical");
        run = Input::getKey(runKey);
        crouch = Input::getKey(crouchKey);
        jump = jumpPressed();
    } else {
        jumpQueued_ = false;
    }

    if (crouch && !crouching_)
        setCrouching(true);
    else if (!crouch && crouching_ && roomToStand())
        setCrouching(false);

    // A diagonal stick is no faster than a straight one.
    float amount = std::sqrt(h * h + v * v);
    if (amount > 1) {
        h /= amount;
        v /= amount;
    }
    float speed = crouching_ ? crouchSpeed : run ? runSpeed : walkSpeed;
    Vector3 across = (flat(transform().right()) * h + flat(transform().forward()) * v) * speed;
    velocity_.x = across.x;
    velocity_.z = across.z;
    if (grounded_ && jump) {
        velocity_.y = std::sqrt(2 * gravity * jumpHeight);
        grounded_ = false;
    }
    // The exact fall under constant gravity over the step, so a jump peaks at its height.
    float dy = 0;
    if (!grounded_) {
        dy = velocity_.y * dt - 0.5f * gravity * dt * dt;
        velocity_.y -= gravity * dt;
    }

    Vector3 feet = moveAcross(transform().position(), {velocity_.x * dt, 0, velocity_.z * dt});
    feet = moveUpOrDown(feet, dy);
    transform().setPosition(feet);
}

Vector3 FirstPersonPlayer::moveAcross(Vector3 feet, Vector3 move) const {
    const float r = radius;
    const float top = height() - r;
    const float heights[] = {std::min(stepOffset + kSkin, top), height() / 2, top};
    // Twice: the move up to a wall, then what is left of it slid along the wall.
    for (int pass = 0; pass < 2; ++pass) {
        float length = move.length();
        if (length < 1e-6f) break;
        Vector3 dir = move / length;
        Vector3 side{dir.z, 0, -dir.x};
        float allowed = length;
        Vector3 wallNormal;
        bool blocked = false;
        for (float y : heights) {
            for (float across : {-0.9f * r, 0.0f, 0.9f * r}) {
                // Every ray starts inside the capsule (so the capsule itself is not hit) and
                // reaches past its surface by the move.
                float reach = std::sqrt(r * r - across * across);
                Vector3 origin = feet + Vector3::up() * y + side * across;
                RaycastHit hit;
                if (!Physics::raycast(origin, dir, hit, reach + length + kSkin)) continue;
                float room = std::max(0.0f, hit.distance - reach - kSkin);
                if (room < allowed) {
                    allowed = room;
                    wallNormal = hit.normal;
                    blocked = true;
                }
            }
        }
        feet += dir * allowed;
        if (!blocked) break;
        Vector3 rest = dir * (length - allowed);
        Vector3 n = flat(wallNormal);
        move = rest - n * dot(rest, n);
    }
    return feet;
}

Vector3 FirstPersonPlayer::moveUpOrDown(Vector3 feet, float dy) {
    const float half = height() / 2;
    Vector3 middle = feet + Vector3::up() * half;
    RaycastHit hit;
    if (dy > 0) {
        if (Physics::raycast(middle, Vector3::up(), hit, half + dy + kSkin)) {
            dy = std::max(0.0f, hit.distance - half - kSkin); // head against the ceiling
            velocity_.y = 0;
        }
        grounded_ = false;
        return feet + Vector3::up() * dy;
    }
    // Falling, or walking: the ground below the middle, down to the fall of this step (and a
    // little more while walking, so small drops and steps keep the feet on the ground).
    float reach = half - dy + (grounded_ ? kGroundSnap : kSkin);
    if (Physics::raycast(middle, -Vector3::up(), hit, reach)) {
        feet.y = hit.point.y;
        velocity_.y = 0;
        grounded_ = true;
        return feet;
    }
    grounded_ = false;
    return feet + Vector3::up() * dy;
}

void FirstPersonPlayer::reflect(engine::ComponentBuilder<FirstPersonPlayer>& t) {
    CRINDLE_FIELD(t, walkSpeed);
    CRINDLE_FIELD(t, runSpeed);
    CRINDLE_FIELD(t, crouchSpeed);
    CRINDLE_FIELD(t, jumpHeight);
    CRINDLE_FIELD(t, gravity);
    CRINDLE_FIELD(t, radius);
    CRINDLE_FIELD(t, standingHeight);
    CRINDLE_FIELD(t, crouchHeight);
    CRINDLE_FIELD(t, stepOffset);
    CRINDLE_FIELD(t, eyeBelowTop);
    CRINDLE_FIELD(t, runKey);
    CRINDLE_FIELD(t, jumpKey);
    CRINDLE_FIELD(t, crouchKey);
    CRINDLE_FIELD(t, controlsEnabled);
    CRINDLE_FIELD(t, onScreenControls);
    CRINDLE_FIELD(t, playerCamera);
    CRINDLE_METHOD(t, isGrounded);
    CRINDLE_METHOD(t, isCrouching);
}

} // namespace platform
