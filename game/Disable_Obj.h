// Switches its own object off `wait` seconds of game time after it became active.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class Disable_Obj : public engine::Component {
public:
    float wait = 0;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<Disable_Obj>& t);

private:
    engine::Routine hideLater();
};
