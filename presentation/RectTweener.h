// An interface element that scales, moves or turns by itself each time it becomes active: the
// tweens moving its layout rectangle are stopped, the start value is put on it, and one tween on
// real time runs to the end value (so it plays on while the game is paused).
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "platform/tween/Tween.h"

namespace TweenLibraries {

class RectTweener : public engine::Component {
public:
    enum class TweenType { Scale = 0, Position = 1, Rotation = 2 };

    TweenType tweenType = TweenType::Scale;
    engine::Vector3 startVector;
    engine::Vector3 endVector;
    float duration = 1;
    float delay = 0;
    bool isLoop = false;
    platform::tween::Ease ease = platform::tween::Ease::Linear;
    platform::tween::RotateMode rotateMode = platform::tween::RotateMode::Shortest;
    bool isSound = false;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<RectTweener>& t);

private:
    void onTweenComplete();
};

} // namespace TweenLibraries
