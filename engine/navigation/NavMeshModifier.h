// Changes how its object's colliders (and those of the objects below it) take part in the
// navigation mesh. The nearest modifier up the parent chain wins.
#pragma once

#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;

class NavMeshModifier : public Component {
public:
    /// Left out of the mesh entirely: agents walk through where it stands (a door that opens).
    bool ignoreFromBuild = false;
    /// Blocks agents but is never walked on, whatever its slope (a table top, a wall's top).
    bool notWalkable = false;

    static void reflect(ComponentBuilder<NavMeshModifier>& t);
};

} // namespace engine
