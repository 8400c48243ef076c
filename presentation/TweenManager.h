// An interface element that moves, scales and fades by itself each time it becomes active: three
// independent groups, each switched on by its flag, sharing one duration, all on real time (so
// they play on while the game is paused). Whatever moves the element's layout rectangle, and
// this preset's own earlier tweens (its fade included), are stopped first.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "platform/tween/Tween.h"

namespace Vantor {

class TweenManager : public engine::Component {
public:
    // The move: the anchored position, on the axes whose flag is set.
    bool isPosition = true;
    bool isX = false;
    bool isY = true;
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float positionDelay = 0;
    bool isLoopable = false;
    // The scaling: uniform, with the library's default ease.
    bool isScale = false;
    float startScale = 2;
    float endScale = 1;
    float delayDuration = 0;
    bool isScaleLoop = false;
    // The fade: the alpha of the element's CanvasGroup, when it has one.
    bool isFade = false;
    float startFadeVal = 1;
    float endFadeVal = 0;
    float fadeDelay = 0;
    bool isLoop = false;

    float duration = 1;
    platform::tween::Ease ease = platform::tween::Ease::Linear; // the move and the fade

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<TweenManager>& t);
};

} // namespace Vantor
