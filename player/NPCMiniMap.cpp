#include "player/NPCMiniMap.h"

#include "engine/registry/Registry.h"

// After the updates, so the marker shows where the guard ended this frame. Its orientation is
// left alone.
void NPCMiniMap::lateUpdate() {
    engine::Transform* guard = npc_char.get();
    if (!guard) return;
    engine::Vector3 at = guard->position();
    engine::Vector3 own = transform().position();
    transform().setPosition({at.x, check ? at.y : own.y, at.z});
}

void NPCMiniMap::reflect(engine::ComponentBuilder<NPCMiniMap>& t) {
    CRINDLE_FIELD(t, npc_char);
    CRINDLE_FIELD(t, check);
}
