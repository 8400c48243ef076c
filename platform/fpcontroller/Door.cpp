/*
 * Turns a door about its vertical axis by moving a swing angle towards a target a little each
 * frame. toggle() only flips the open state, after the lock check; update() sees the changed
 * target and does the turning through showSwing(). start() has to run first, because it records
 * the closed yaw that each shown angle is measured from.
 */
#include "platform/fpcontroller/Door.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

void Door::start() {
    // Read before any swing is applied, so the yaw the scene gives is the closed one even for a
    // door that starts open. With a yaw of 30 and openAngle 90, such a door starts at 120.
    closedYaw_ = transform().localEulerAngles().y;
    // A door the scene sets open starts open, with no swing.
    swing_ = isOpen ? openAngle : 0;
    if (isOpen) showSwing();
}

void Door::toggle() {
    // The lock is checked whichever way the door would move, so a locked door that stands open
    // also refuses to close without the key.
    if (locked) {
        auto* player = gameObject().runtime().findObjectOfType<FirstPersonPlayer>();
        if (!player || !player->hasDoorKey(keyId)) {
            engine::Log::info("Door " + gameObject().path() + " is locked");
            return;
        }
        // Clearing the flag means later toggles skip the key check; the key stays with the player.
        locked = false;
    }
    isOpen = !isOpen;
}

void Door::update() {
    float target = isOpen ? openAngle : 0;
    // The exact float comparison works because min and max below land on the target itself, never
    // past it.
    if (swing_ == target) return;
    // The absolute value keeps the rate positive for a negative openAngle; the direction comes
    // from comparing swing_ with the target. At 90 degrees in 1 second, a 0.02 second frame turns
    // 1.8 degrees. A swingTime of 0 or less uses a rate so high that an ordinary frame completes
    // the swing.
    float rate = swingTime > 0 ? std::abs(openAngle) / swingTime : 1e9f;
    float step = rate * static_cast<float>(gameObject().runtime().time().deltaTime);
    swing_ = swing_ < target ? std::min(target, swing_ + step) : std::max(target, swing_ - step);
    showSwing();
}

void Door::showSwing() {
    // Only the turn about the vertical axis is the door's; a tilt the scene gives stays.
    engine::Vector3 angles = transform().localEulerAngles();
    angles.y = closedYaw_ + swing_;
    transform().setLocalEulerAngles(angles);
}

// closedYaw_ and swing_ are not registered, as start() derives both from the transform and the
// fields.
void Door::reflect(engine::ComponentBuilder<Door>& t) {
    CRINDLE_FIELD(t, isOpen);
    CRINDLE_FIELD(t, openAngle);
    CRINDLE_FIELD(t, swingTime);
    CRINDLE_FIELD(t, locked);
    CRINDLE_FIELD(t, keyId);
    CRINDLE_METHOD(t, toggle);
}

} // namespace platform
