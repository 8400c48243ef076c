// A 3D object that moves and grows into place each time it becomes active, on game time (so it
// stands still while the game is paused). Earlier tweens of the object are left running.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "platform/tween/Tween.h"

namespace Vantor {

class TweenManager3D : public engine::Component {
public:
    // The move: the local position, on the axes whose flag is set.
    bool isPosition = true;
    bool isX = false;
    bool isY = true;
    bool isZ = true;
    float startX = 0;
    float endX = 0;
    float startY = 0;
    float endY = 0;
    float startZ = 0;
    float endZ = 0;
    // The growth: uniform, from startScale to 1, with the library's default ease.
    bool isScale = false;
    float startScale = 2;

    float duration = 1;
    platform::tween::Ease ease = platform::tween::Ease::Linear; // the move

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<TweenManager3D>& t);
};

} // namespace Vantor
