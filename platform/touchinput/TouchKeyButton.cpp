#include "platform/touchinput/TouchKeyButton.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/Registry.h"
#include "engine/ui/Button.h"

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

void TouchKeyButton::releaseFromButton() {
    releasedByButton_ = true;
    // A press and release inside one frame still give the key a whole frame down.
    if (held_ && !engine::Input::getKey(key)) {
        releaseAfterTap_ = true;
        return;
    }
    release();
}

bool TouchKeyButton::click() {
    if (!isActiveAndEnabled()) return false;
    // The pointer's click comes right after the release it ends: the key already went down for
    // that touch, and a second press would count as a second pick.
    if (releasedByButton_) {
        releasedByButton_ = false;
        return true;
    }
    press();
    releaseAfterTap_ = true;
    return true;
}

// From the moment the button shows: a press that comes before its first frame (the finger was
// already there as the button appeared) holds the key like any other.
void TouchKeyButton::awake() {
    followButton();
}

// A Button added after this component is followed from its first frame.
void TouchKeyButton::start() {
    followButton();
}

void TouchKeyButton::followButton() {
    auto* button = following_ ? nullptr : gameObject().getComponent<engine::Button>();
    if (!button) return;
    following_ = true;
    // A weak reference: this component may be destroyed before the Button.
    engine::Ref<TouchKeyButton> self(this);
    button->onPress().addListener([self] {
        if (auto* b = self.get()) b->press();
    });
    button->onRelease().addListener([self] {
        if (auto* b = self.get()) b->releaseFromButton();
    });
}

void TouchKeyButton::update() {
    releasedByButton_ = false;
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
