// Brings the guard in when its own object is switched off (an intro that ends).
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class NPC_enabling : public engine::Component {
public:
    engine::Ref<engine::GameObject> npc_char; // the guard object to bring in

    void onDisable() override;

    static void reflect(engine::ComponentBuilder<NPC_enabling>& t);
};
