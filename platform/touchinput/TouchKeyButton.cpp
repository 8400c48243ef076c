#include "platform/touchinput/TouchKeyButton.h"

#include "engine/input/Input.h"
#include "engine/registry/Registry.h"

namespace platform {

void TouchKeyButton::press() {
    if (held_) return;
    engine::Input::pressKey(key);
    held_ = true;
}

void TouchKeyButton::release() {
    releaseAfterTap_ = false;
    if (!held_) return;
    engine::Input::releaseKey(key);
    held_ = false;
}

bool TouchKeyButton::click() {
    if (!isActiveAndEnabled()) return false;
    press();
    releaseAfterTap_ = true;
    return true;
}

void TouchKeyButton::update() {
    // Let go only once the key is seen down, so the tap's frame is a whole frame with the key
    // down wherever in a frame the click came.
    if (releaseAfterTap_ && engine::Input::getKey(key)) release();
}

void TouchKeyButton::onDisable() {
    // A button hidden under the finger lets its key go.
    release();
}

void TouchKeyButton::reflect(engine::ComponentBuilder<TouchKeyButton>& t) {
    CRINDLE_FIELD(t, key);
    CRINDLE_METHOD(t, press);
    CRINDLE_METHOD(t, release);
}

} // namespace platform
