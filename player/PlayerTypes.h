// Registers the player's components (movement and cameras, the guard, picking, the drag care
// actions, the water) with the registry.
#pragma once

namespace engine {
class Registry;
}

void registerPlayerTypes(engine::Registry& registry);
