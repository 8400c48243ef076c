// A navigation mesh surface: says which static geometry agents walk on and how the mesh is
// built from it. Put one on a level's root object (or any object of the level's scene).
#pragma once

#include "engine/object/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

template <class T> class ComponentBuilder;
class NavigationWorld;
namespace detail {
struct NavMeshData;
}

/// The mesh is built from every enabled, solid (non-trigger) collider without a Rigidbody on an
/// active object of the surface's scene (with `collectChildrenOnly`, only the surface's own
/// object and the objects below it). Recast decides what is walkable: surfaces facing up within
/// `agentMaxSlope` with room for `agentHeight` above them; everything else is an obstacle.
/// A NavMeshModifier changes that for its object and the objects below it.
///
/// The mesh is built when the surface is enabled (a level load), at the next navigation step or
/// query, and again on BuildNavMesh. Each build is keyed by a hash of its input triangles and
/// settings: a surface whose input did not change (the same level loaded again) reuses the mesh
/// built last time instead of building it again.
class NavMeshSurface : public Component {
public:
    NavMeshSurface() = default;
    /// A copy (a template's clone) keeps the settings and builds its own mesh.
    NavMeshSurface(const NavMeshSurface& o)
        : Component(o), agentRadius(o.agentRadius), agentHeight(o.agentHeight),
          agentMaxClimb(o.agentMaxClimb), agentMaxSlope(o.agentMaxSlope), cellSize(o.cellSize),
          cellHeight(o.cellHeight), collectChildrenOnly(o.collectChildrenOnly) {}
    ~NavMeshSurface() override;

    // Build settings, in world units and degrees.
    float agentRadius = 0.5f;   // walls are kept this far from agents' centres
    float agentHeight = 2.0f;   // headroom an agent needs
    float agentMaxClimb = 0.4f; // the highest step an agent climbs
    float agentMaxSlope = 45;   // the steepest slope that is still floor
    float cellSize = 0.2f;      // horizontal voxel size: smaller is finer and slower to build
    float cellHeight = 0.1f;    // vertical voxel size
    bool collectChildrenOnly = false;

    /// Gathers the geometry again and rebuilds the mesh, or reuses the cached one when nothing
    /// changed. Agents on the surface find their place on the new mesh at their next step.
    void BuildNavMesh();

    /// Polygons of the current mesh (0 before the first build, or when nothing is walkable).
    int polygonCount() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<NavMeshSurface>& t);

private:
    friend class NavigationWorld;
    std::shared_ptr<detail::NavMeshData> mesh_;
    bool buildPending_ = false;
    bool joined_ = false; // in its runtime's navigation world
    std::uint32_t joinOrder_ = 0;
};

} // namespace engine
