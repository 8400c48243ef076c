// Destroys its own object `duration` seconds of game time after it became active.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class DestroyMe : public engine::Component {
public:
    float duration = 0.2f;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<DestroyMe>& t);
};
