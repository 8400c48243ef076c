#include "presentation/TweenManager.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/detail/TweenPreset.h"

namespace Vantor {

namespace tween = platform::tween;

namespace {
int loopsFor(bool endless) {
    return endless ? tween::kEndless : 1;
}
} // namespace

void TweenManager::onEnable() {
    // Whatever still moves the element stops where it is, and so do this preset's own earlier
    // tweens, its fade included: a fade left running would fight the one started below.
    presentation::detail::stopLayoutTweens(*this);
    const std::uint64_t id = presentation::detail::presetId(*this);
    tween::stopTweensWithId(id);
    const float length = presentation::detail::presetDuration(*this, duration);

    if (isPosition) {
        if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
            // An axis whose flag is off keeps its current value from start to end.
            engine::Vector2 now = rect->anchoredPosition();
            rect->setAnchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
            engine::Vector2 end{isX ? endX : now.x, isY ? endY : now.y};
            tween::anchorTo(*rect, end, length)
                .setId(id)
                .setEase(ease)
                .setRealTime(true)
                .setLoops(loopsFor(isLoopable))
                .setDelay(positionDelay);
        } else {
            engine::Log::error(describe() +
                               ": isPosition moves the anchored position, and this object has "
                               "no RectTransform; add one or clear isPosition");
        }
    }

    if (isScale) {
        engine::Transform& t = transform();
        t.setLocalScale({startScale, startScale, startScale});
        // The scaling keeps the library's own ease, not `ease`.
        tween::scaleTo(t, {endScale, endScale, endScale}, length)
            .setId(id)
            .setRealTime(true)
            .setDelay(delayDuration)
            .setLoops(loopsFor(isScaleLoop));
    }

    // Without a CanvasGroup nothing fades; that is how elements opt out.
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>(); isFade && group) {
        group->setAlpha(startFadeVal);
        tween::fadeTo(*group, endFadeVal, length)
            .setId(id)
            .setDelay(fadeDelay)
            .setEase(ease)
            .setLoops(loopsFor(isLoop))
            .setRealTime(true);
    }
}

void TweenManager::reflect(engine::ComponentBuilder<TweenManager>& t) {
    CRINDLE_FIELD(t, isPosition);
    CRINDLE_FIELD(t, isX);
    CRINDLE_FIELD(t, isY);
    CRINDLE_FIELD(t, startX);
    CRINDLE_FIELD(t, endX);
    CRINDLE_FIELD(t, startY);
    CRINDLE_FIELD(t, endY);
    CRINDLE_FIELD(t, positionDelay);
    CRINDLE_FIELD(t, isLoopable);
    CRINDLE_FIELD(t, isScale);
    CRINDLE_FIELD(t, startScale);
    CRINDLE_FIELD(t, endScale);
    CRINDLE_FIELD(t, delayDuration);
    CRINDLE_FIELD(t, isScaleLoop);
    CRINDLE_FIELD(t, isFade);
    CRINDLE_FIELD(t, startFadeVal);
    CRINDLE_FIELD(t, endFadeVal);
    CRINDLE_FIELD(t, fadeDelay);
    CRINDLE_FIELD(t, isLoop);
    CRINDLE_FIELD(t, duration);
    CRINDLE_FIELD(t, ease);
}

} // namespace Vantor
