// The splash scene's service start: before its first frame it starts the service hub with the
// standard banner at the top, adaptive. The class name's spelling is the one scene data uses.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

class initialize_sdk : public engine::Component {
public:
    void start() override;

    static void reflect(engine::ComponentBuilder<initialize_sdk>&) {}
};
