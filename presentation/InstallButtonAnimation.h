// A button that pulses: its scale shrinks and grows by 0.01 each frame between about 0.9 and 1,
// so the pulse follows the frame rate (24 frames a pulse), not the clock, and goes on while the
// game is paused.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class InstallButtonAnimation : public engine::Component {
public:
    void update() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<InstallButtonAnimation>& t);

private:
    // 32-bit on purpose: the pulse's turning points, and so its 24 frames, come from float steps.
    float scale = 1;
    bool tempFlag = false; // false: shrinking; true: growing
};
