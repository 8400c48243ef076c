/*
 * Adds up the drag movement of a frame and feeds it to two input axes in update, which then starts
 * the next sum from zero.
 */
#include "platform/touchinput/TouchLookArea.h"

#include "engine/input/Input.h"
#include "engine/registry/Registry.h"

namespace platform {

void TouchLookArea::onDrag(const engine::PointerEventData& data) {
    moved_ = moved_ + data.delta;
}

void TouchLookArea::update() {
    // Drag events arrive in the input step, before update: what moved this frame is all here.
    bool moved = moved_.x != 0 || moved_.y != 0;
    // `fed_` allows one more write after the movement stops: moving in frame 1 and resting in
    // frame 2 writes 0 in frame 2, and frame 3 writes nothing.
    if (moved || fed_) {
        engine::Input::setAxis(horizontalAxis, moved_.x * sensitivity);
        engine::Input::setAxis(verticalAxis, moved_.y * sensitivity);
    }
    fed_ = moved;
    moved_ = {};
}

void TouchLookArea::onDisable() {
    if (fed_) {
        engine::Input::setAxis(horizontalAxis, 0);
        engine::Input::setAxis(verticalAxis, 0);
    }
    fed_ = false;
    moved_ = {};
}

void TouchLookArea::reflect(engine::ComponentBuilder<TouchLookArea>& t) {
    CRINDLE_FIELD(t, sensitivity);
    CRINDLE_FIELD(t, horizontalAxis);
    CRINDLE_FIELD(t, verticalAxis);
}

} // namespace platform
