// The navigation components scene files use.
#pragma once

namespace engine {

class Registry;

/// Registers "NavMeshSurface", "NavMeshModifier" and "NavMeshAgent".
void registerNavigationTypes(Registry& registry);

} // namespace engine
