#include "player/NPC_enabling.h"

#include "engine/registry/Registry.h"

void NPC_enabling::onDisable() {
    // Destroying the intro switches it off too; then, or when the guard itself is going, the
    // guard stays out.
    engine::GameObject* npc = npc_char.get();
    if (npc && !npc->destroyPending() && !gameObject().destroyPending()) npc->setActive(true);
}

void NPC_enabling::reflect(engine::ComponentBuilder<NPC_enabling>& t) {
    CRINDLE_FIELD(t, npc_char);
}
