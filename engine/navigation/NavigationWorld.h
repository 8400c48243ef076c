// The navigation of one runtime: its surfaces and their meshes, the cache of built meshes, and
// the agents it steps in every fixed step. Game code uses NavMeshSurface and NavMeshAgent; this
// is for them and for tests.
//
// - Made when the first surface or agent is enabled, dropped with the runtime.
// - Steps after each fixed step's fixedUpdate pass (FramePhase::Physics), agents in the order
//   they were first enabled, so runs are deterministic. Time scale 0 stops agents.
// - Meshes are cached per surface (its scene's name and its object's path), keyed by a hash of
//   the input geometry and the build settings: loading the same level again reuses its mesh.
#pragma once

#include "engine/math/Vector.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class Runtime;
template <class T> class PerRuntime;
namespace detail {
struct NavMeshData;
}

class NavigationWorld {
public:
    /// The runtime's world, made on first use; null while the runtime tears down.
    static NavigationWorld* of(Runtime& runtime);
    /// The runtime's world if it has one.
    static NavigationWorld* find(Runtime& runtime);

    ~NavigationWorld();
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// Builds (or takes from the cache) the meshes of surfaces enabled or asked to rebuild.
    void buildPending();
    /// Meshes built from scratch, and meshes taken from the cache, so far.
    int buildCount() const { return builds_; }
    int reuseCount() const { return reuses_; }

    /// The first mesh (in surface order) with a walkable polygon near `p`: the nearest point of
    /// it and its polygon. Null when no mesh is near.
    std::shared_ptr<detail::NavMeshData> meshAt(Vector3 p, std::uint32_t& poly, Vector3& nearest);

    // Called by the components.
    void surfaceEnabled(NavMeshSurface& s);
    void surfaceDisabled(NavMeshSurface& s);
    void rebuild(NavMeshSurface& s);
    void agentEnabled(NavMeshAgent& a);
    void agentDisabled(NavMeshAgent& a);

private:
    friend class PerRuntime<NavigationWorld>;
    explicit NavigationWorld(Runtime& runtime);
    void step();
    void build(NavMeshSurface& s);

    struct CacheEntry {
        std::uint64_t hash = 0;
        std::shared_ptr<const std::vector<unsigned char>> data; // null: nothing walkable
    };

    Runtime& runtime_;
    int hookToken_ = 0;
    int builds_ = 0;
    int reuses_ = 0;
    std::uint32_t lastJoin_ = 0;
    // In joining order; holes (null) while a step runs, swept after it.
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    bool stepping_ = false;
    std::map<std::string, CacheEntry> cache_;
};

} // namespace engine
