/*
 * Plays a preset on the object's own transform at each activation: the start pose is written at
 * once, then tweens carry it to the end pose. The move and the growth are switched on separately
 * but share one length, which presetDuration keeps from being negative.
 */
#include "presentation/TweenManager3D.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "presentation/detail/TweenPreset.h"

namespace Vantor {

namespace tween = platform::tween;

void TweenManager3D::onEnable() {
    const float length = presentation::detail::presetDuration(*this, duration);
    engine::Transform& t = transform();
    if (isPosition) {
        // An axis whose flag is off keeps its current value from start to end.
        engine::Vector3 now = t.localPosition();
        t.setLocalPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : now.z});
        // With only isY set, startY 5, endY 0 and the object at x 3, the move runs from y 5 to y 0
        // while x stays 3.
        engine::Vector3 end{isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z};
        tween::moveTo(t, end, length).setEase(ease);
    }
    if (isScale) {
        t.setLocalScale({startScale, startScale, startScale});
        tween::scaleTo(t, {1, 1, 1}, length);
    }
}

void TweenManager3D::reflect(engine::ComponentBuilder<TweenManager3D>& t) {
    CRINDLE_FIELD(t, isPosition);
    CRINDLE_FIELD(t, isX);
    CRINDLE_FIELD(t, isY);
    CRINDLE_FIELD(t, isZ);
    CRINDLE_FIELD(t, startX);
    CRINDLE_FIELD(t, endX);
    CRINDLE_FIELD(t, startY);
    CRINDLE_FIELD(t, endY);
    CRINDLE_FIELD(t, startZ);
    CRINDLE_FIELD(t, endZ);
    CRINDLE_FIELD(t, isScale);
    CRINDLE_FIELD(t, startScale);
    CRINDLE_FIELD(t, duration);
    CRINDLE_FIELD(t, ease);
}

} // namespace Vantor
