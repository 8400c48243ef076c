#include "platform/touchinput/TouchStick.h"

#include "engine/input/Input.h"
#include "engine/registry/Registry.h"

namespace platform {

void TouchStick::onDrag(const engine::PointerEventData& data) {
    if (radius <= 0) return;
    engine::Vector2 offset = (data.position - data.pressPosition) / radius;
    float length = offset.length();
    if (length > 1) offset = offset / length;
    feed(offset.x, offset.y);
}

void TouchStick::onEndDrag(const engine::PointerEventData& /*data*/) {
    feed(0, 0);
}

void TouchStick::onDisable() {
    // A stick hidden under the finger (a cut scene takes the controls) must not keep walking.
    if (held_) feed(0, 0);
}

void TouchStick::feed(float h, float v) {
    engine::Input::setAxis(horizontalAxis, h);
    engine::Input::setAxis(verticalAxis, v);
    held_ = h != 0 || v != 0;
}

void TouchStick::reflect(engine::ComponentBuilder<TouchStick>& t) {
    CRINDLE_FIELD(t, radius);
    CRINDLE_FIELD(t, horizontalAxis);
    CRINDLE_FIELD(t, verticalAxis);
}

} // namespace platform
