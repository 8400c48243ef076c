// On the level's complete panel: showing the panel completes the level. The level controller's
// one-time guard makes this safe when the controller itself opened the panel. The class name's
// spelling is the one scene data uses.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

class LevelCompeletPanel : public engine::Component {
public:
    void onEnable() override;

    static void reflect(engine::ComponentBuilder<LevelCompeletPanel>&) {}
};
