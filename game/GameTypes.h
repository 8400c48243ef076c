// Registers the game's level-play components, records and enumerations with the registry.
#pragma once

namespace engine {
class Registry;
}

void registerGameTypes(engine::Registry& registry);
