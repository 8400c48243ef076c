/*
 * Makes both modifier flags, which gatherGeometry reads, known as reflected fields.
 */
#include "engine/navigation/NavMeshModifier.h"

#include "engine/registry/Registry.h"

namespace engine {

void NavMeshModifier::reflect(ComponentBuilder<NavMeshModifier>& t) {
    CRINDLE_FIELD(t, ignoreFromBuild);
    CRINDLE_FIELD(t, notWalkable);
}

} // namespace engine
