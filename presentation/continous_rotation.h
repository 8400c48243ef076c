// A steady spin about the object's own z axis at 50 degrees per second of game time (so it
// stands still while the game is paused). The spelling is the scenes' own.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class continous_rotation : public engine::Component {
public:
    void update() override;

    static void reflect(engine::ComponentBuilder<continous_rotation>& t);
};
