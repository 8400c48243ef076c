// The keeper that lives for the whole run: it asks for 60 frames per second and, on each
// low-memory notice, unloads the assets nothing uses any more. The class name's spelling is the
// one scene data uses.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

class optimazation : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<optimazation>&) {}

private:
    int lowMemoryToken = 0; // the notice subscription while active, 0 when none
};
