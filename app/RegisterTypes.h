// Every component type of the game, registered under the names scene files use.
#pragma once

namespace engine {
class Registry;
}

/// Calls each subsystem's registration function; called once at start-up, before any scene or
/// scenario file is read.
void registerAllTypes(engine::Registry& registry);
