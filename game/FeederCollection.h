// A collectable of a level: when the player takes it, the level controller counts it and the
// collectable's object goes away.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class FeederCollection : public engine::Component {
public:
    /// Called by the pick-up action when the player takes this collectable.
    void callingfromplayer();

    static void reflect(engine::ComponentBuilder<FeederCollection>& t);
};
