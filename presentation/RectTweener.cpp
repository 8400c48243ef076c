#include "presentation/RectTweener.h"

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/RectTransform.h"
#include "presentation/detail/TweenPreset.h"

namespace TweenLibraries {

namespace tween = platform::tween;

void RectTweener::onEnable() {
    // A restart from the start values: whatever still moves the element stops where it is.
    presentation::detail::stopLayoutTweens(*this);
    const float length = presentation::detail::presetDuration(*this, duration);
    engine::Transform& t = transform();
    tween::TweenHandle h;
    switch (tweenType) {
    case TweenType::Scale:
        t.setLocalScale(startVector);
        h = tween::scaleTo(t, endVector, length);
        break;
    case TweenType::Position: {
        auto* rect = gameObject().getComponent<engine::RectTransform>();
        if (!rect) {
            engine::Log::error(describe() +
                               ": Position moves the anchored position, and this object has no "
                               "RectTransform; add one");
            return;
        }
        rect->setAnchoredPosition3D(startVector);
        h = tween::anchorTo3D(*rect, endVector, length);
        break;
    }
    case TweenType::Rotation:
        t.setLocalEulerAngles(startVector);
        h = tween::rotateTo(t, endVector, length, rotateMode);
        break;
    default:
        return;
    }
    // The element's own handle: the action must not outlive this component.
    engine::Ref<RectTweener> self(this);
    h.setEase(ease)
        .setRealTime(true)
        .setLoops(isLoop ? tween::kEndless : 1)
        .setDelay(delay)
        .onComplete([self] {
            if (self) self->onTweenComplete();
        });
}

// Left open by the design: with isSound the element is made ready to sound (it gets an empty
// audio source if it has none), but no sound is started here.
void RectTweener::onTweenComplete() {
    if (!isSound) return;
    if (!gameObject().getComponent<engine::AudioSource>())
        gameObject().addComponent<engine::AudioSource>();
}

void RectTweener::reflect(engine::ComponentBuilder<RectTweener>& t) {
    CRINDLE_FIELD(t, tweenType);
    CRINDLE_FIELD(t, startVector);
    CRINDLE_FIELD(t, endVector);
    CRINDLE_FIELD(t, duration);
    CRINDLE_FIELD(t, delay);
    CRINDLE_FIELD(t, isLoop);
    CRINDLE_FIELD(t, ease);
    CRINDLE_FIELD(t, rotateMode);
    CRINDLE_FIELD(t, isSound);
}

} // namespace TweenLibraries
