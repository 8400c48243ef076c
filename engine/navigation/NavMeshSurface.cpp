/*
 * Ties a surface's lifetime to its runtime's NavigationWorld, which does the gathering and
 * building and owns the schedule. Enabling joins the world, creating it if needed; disabling,
 * destroying and rebuilding only look up an existing one.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/detail/NavMeshBuild.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

namespace engine {

NavMeshSurface::~NavMeshSurface() {
    // Normally onDisable has let go already; scene-file checks make surfaces that never join.
    if (!joined_) return;
    // joined_ stays set after onDisable, so this can be a second leave; it then finds neither a
    // list entry nor a mesh and changes nothing.
    if (NavigationWorld* w = NavigationWorld::find(gameObject().runtime()))
        w->surfaceDisabled(*this);
}

void NavMeshSurface::onEnable() {
    if (NavigationWorld* w = NavigationWorld::of(gameObject().runtime())) {
        w->surfaceEnabled(*this);
        joined_ = true;
    }
}

void NavMeshSurface::onDisable() {
    if (NavigationWorld* w = NavigationWorld::find(gameObject().runtime()))
        w->surfaceDisabled(*this);
}

void NavMeshSurface::BuildNavMesh() {
    // A disabled surface is in no world's list; enabling it marks it for building anyway.
    if (!isActiveAndEnabled()) return;
    if (NavigationWorld* w = NavigationWorld::find(gameObject().runtime())) w->rebuild(*this);
}

int NavMeshSurface::polygonCount() const {
    return mesh_ ? mesh_->polygons : 0;
}

void NavMeshSurface::reflect(ComponentBuilder<NavMeshSurface>& t) {
    CRINDLE_FIELD(t, agentRadius);
    CRINDLE_FIELD(t, agentHeight);
    CRINDLE_FIELD(t, agentMaxClimb);
    CRINDLE_FIELD(t, agentMaxSlope);
    CRINDLE_FIELD(t, cellSize);
    CRINDLE_FIELD(t, cellHeight);
    CRINDLE_FIELD(t, collectChildrenOnly);
    CRINDLE_METHOD(t, BuildNavMesh);
}

} // namespace engine
