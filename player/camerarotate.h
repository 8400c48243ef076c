// Turns its object about its own vertical axis at 90 degrees a second while A or D is held or
// the pointer moves sideways; only the sign of the pointer's movement counts, not its size.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/registry/RegistryFwd.h"

// Lower case as the scenes name it.
class camerarotate : public engine::Component {
public:
    void update() override;

    static void reflect(engine::ComponentBuilder<camerarotate>& t);
};
