// Destroys its own object `duration` seconds of game time after it became active.
#pragma once

#include "engine/registry/Registry.h"

class DestroyMe : public engine::Component {
public:
    float duration = 0.2f;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<DestroyMe>& t);
};
