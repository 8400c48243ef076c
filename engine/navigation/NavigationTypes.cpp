/*
 * Registers the navigation components with the given registry, one line per type; a new component
 * type needs its own line here.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/registry/Registry.h"

namespace engine {

void registerNavigationTypes(Registry& registry) {
    CRINDLE_COMPONENT(registry, NavMeshSurface);
    CRINDLE_COMPONENT(registry, NavMeshModifier);
    CRINDLE_COMPONENT(registry, NavMeshAgent);
}

} // namespace engine
