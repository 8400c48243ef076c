// Switches on one child of its object, picked at random, each time it becomes active.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class Random_Props : public engine::Component {
public:
    int maxExclusive = 0;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<Random_Props>& t);
};
