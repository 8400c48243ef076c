/*
 * Keeps one runtime's surfaces, agents and cached mesh data, and drives them from a physics-phase
 * frame hook. Components join and leave through the enabled and disabled calls. A joining surface
 * is only marked; buildPending does the work once a step, a query or an explicit rebuild needs the
 * mesh. Each build hashes the gathered geometry, reuses or replaces the surface's cache entry, and
 * makes the surface a mesh from the cached bytes. While a step runs, leaving components become
 * null entries, so the lists never shrink under the loop.
 */
#include "engine/navigation/NavigationWorld.h"

#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/detail/NavGeometry.h"
#include "engine/navigation/detail/NavMeshBuild.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/PerRuntime.h"
#include "engine/runtime/Runtime.h"

#include <DetourNavMesh.h>
#include <algorithm>
#include <cstdio>

namespace engine {

// meshAt hands polygon references out as std::uint32_t and callers pass them back to Detour, so a
// 64-bit reference would not fit.
static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t),
              "Detour is built with 32-bit polygon references");

namespace {

// Worlds by runtime; only the main thread touches them.
PerRuntime<NavigationWorld>& worlds() {
    static PerRuntime<NavigationWorld> all;
    return all;
}

detail::BuildSettings settingsOf(const NavMeshSurface& s) {
    return {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
            s.agentMaxSlope, s.cellSize,    s.cellHeight};
}

// The newline keeps scene name and object path apart. Surfaces with the same key share one entry,
// which the hash check in build replaces whenever their inputs differ.
std::string cacheKey(const NavMeshSurface& s) {
    const GameObject& o = s.gameObject();
    return (o.scene() ? o.scene()->name() : std::string()) + "\n" + o.path();
}

template <class T> void sweep(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

} // namespace

NavigationWorld* NavigationWorld::of(Runtime& runtime) {
    // Dropped before the runtime's objects go: their components then find no world to leave.
    return worlds().of(runtime);
}

NavigationWorld* NavigationWorld::find(Runtime& runtime) {
    return worlds().find(runtime);
}

NavigationWorld::NavigationWorld(Runtime& runtime) : runtime_(runtime) {
    // Agents move in every fixed step, after the components' fixedUpdate has steered them.
    hookToken_ = runtime.addFrameHook(FramePhase::Physics, [this] { step(); });
}

NavigationWorld::~NavigationWorld() {
    // The hook captured this, so it must be gone before the world is.
    runtime_.removeFrameHook(hookToken_);
    // Components that outlive the world must not use its meshes.
    for (NavMeshAgent* a : agents_)
        if (a) a->unplace();
    for (NavMeshSurface* s : surfaces_)
        if (s) s->mesh_.reset();
}

void NavigationWorld::surfaceEnabled(NavMeshSurface& s) {
    if (s.joinOrder_ == 0) s.joinOrder_ = ++lastJoin_;
    surfaces_.push_back(&s);
    s.buildPending_ = true;
}

void NavigationWorld::surfaceDisabled(NavMeshSurface& s) {
    auto it = std::find(surfaces_.begin(), surfaces_.end(), &s);
    // Erasing here during a step would shift the list: with agents A, B, C, removing A at index 0
    // moves B there, and the loop goes on to C. A null keeps the places until step sweeps them.
    // agentDisabled does the same.
    if (it != surfaces_.end()) *it = nullptr;
    if (!stepping_) sweep(surfaces_);
    // Agents can share this mesh and keep it alive after the reset, so the mark has to be set
    // while the surface still points to it.
    if (s.mesh_) s.mesh_->stale = true;
    s.mesh_.reset();
    s.buildPending_ = false;
}

// Builds at once instead of at the next step, together with any other surface still pending.
void NavigationWorld::rebuild(NavMeshSurface& s) {
    s.buildPending_ = true;
    buildPending();
}

void NavigationWorld::agentEnabled(NavMeshAgent& a) {
    if (a.joinOrder_ == 0) a.joinOrder_ = ++lastJoin_;
    agents_.push_back(&a);
}

void NavigationWorld::agentDisabled(NavMeshAgent& a) {
    auto it = std::find(agents_.begin(), agents_.end(), &a);
    if (it != agents_.end()) *it = nullptr;
    if (!stepping_) sweep(agents_);
}

void NavigationWorld::buildPending() {
    for (std::size_t i = 0; i < surfaces_.size(); ++i)
        if (NavMeshSurface* s = surfaces_[i]; s && s->buildPending_) build(*s);
}

void NavigationWorld::build(NavMeshSurface& s) {
    s.buildPending_ = false;
    detail::NavInput input = detail::gatherGeometry(s);
    std::uint64_t hash = detail::hashInput(input, s);
    CacheEntry& entry = cache_[cacheKey(s)];
    // A new or cleared entry has hash 0, so 0 is never taken as a hit; input that really hashed to
    // 0 would simply be built each time.
    bool reused = entry.hash == hash && hash != 0;
    if (reused && s.mesh_ && s.mesh_->data == entry.data) return; // asked again, nothing changed
    if (!reused) {
        int polygons = 0;
        std::string error;
        auto data = detail::buildMeshData(input, settingsOf(s), polygons, error);
        if (!error.empty()) {
            Log::error(s.describe() + ": the navigation mesh cannot be built: " + error +
                       "; agents find no mesh here until it is fixed");
            // Back to hash 0, so the next request tries the build again instead of reusing a
            // failure.
            entry = {};
            if (s.mesh_) s.mesh_->stale = true;
            s.mesh_.reset();
            return;
        }
        entry.hash = hash;
        // No bytes and no error means nothing is walkable. The hash is kept all the same, so the
        // same input later counts as reused, with no mesh and 0 polygons.
        entry.data = data.empty()
                         ? nullptr
                         : std::make_shared<const std::vector<unsigned char>>(std::move(data));
        ++builds_;
    } else {
        ++reuses_;
    }
    if (s.mesh_) s.mesh_->stale = true;
    s.mesh_.reset();
    if (entry.data) {
        auto mesh = std::make_shared<detail::NavMeshData>();
        if (mesh->init(entry.data, settingsOf(s)))
            s.mesh_ = std::move(mesh);
        else
            Log::error(s.describe() + ": Detour refused the navigation mesh data");
    }
    // No build time in the line: the same run twice must log the same lines (the benchmarks
    // measure the build).
    char line[160];
    if (reused)
        std::snprintf(line, sizeof line, ": navigation mesh unchanged, %d polygons reused",
                      s.polygonCount());
    else
        std::snprintf(line, sizeof line, ": navigation mesh built, %d polygons", s.polygonCount());
    Log::info(s.describe() + line);
}

std::shared_ptr<detail::NavMeshData> NavigationWorld::meshAt(Vector3 p, std::uint32_t& poly,
                                                             Vector3& nearest) {
    // Lets a query made right after a surface is enabled, before any step, already see its mesh.
    buildPending();
    for (NavMeshSurface* s : surfaces_) {
        if (!s || !s->mesh_) continue;
        // The first mesh that has a point near p wins, even if a later surface has a closer one.
        if (!s->mesh_->nearest(p, poly, nearest)) continue;
        return s->mesh_;
    }
    return nullptr;
}

void NavigationWorld::step() {
    buildPending();
    float dt = static_cast<float>(runtime_.time().fixedDeltaTime);
    // Agents enabled during the step wait for the next one; disabled ones leave a hole.
    stepping_ = true;
    const std::size_t n = agents_.size();
    // Goes by index because an agent enabled inside a->step can make the vector reallocate, which
    // would break iterators.
    for (std::size_t i = 0; i < n; ++i)
        if (NavMeshAgent* a = agents_[i]) a->step(dt);
    stepping_ = false;
    sweep(agents_);
    sweep(surfaces_);
}

} // namespace engine
