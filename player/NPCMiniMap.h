// The guard's marker on the minimap: after every frame's updates it stands over the guard,
// at the guard's height or at its own.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/registry/RegistryFwd.h"

class NPCMiniMap : public engine::Component {
public:
    /// The guard to mark; a missing or destroyed guard leaves the marker where it is.
    engine::Ref<engine::Transform> npc_char;
    /// True: the marker also takes the guard's height; false: it keeps its own.
    bool check = false;

    void lateUpdate() override;

    static void reflect(engine::ComponentBuilder<NPCMiniMap>& t);
};
