#include "engine/navigation/NavMeshAgent.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/detail/NavMeshBuild.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {

namespace detail {
/// The agent's place and path on its mesh: Detour's corridor of polygons to the target.
struct AgentPath {
    AgentPath() { corridor.init(kMaxPolys); }
    static constexpr int kMaxPolys = 256;
    dtPathCorridor corridor;
    dtPolyRef destinationPoly = 0;
};
} // namespace detail

namespace {

std::string text(Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

Vector3 fromArray(const float* p) {
    return {p[0], p[1], p[2]};
}

constexpr float kDegrees = 57.29577951f;

} // namespace

NavMeshAgent::NavMeshAgent() : path_(std::make_unique<detail::AgentPath>()) {}

// A copy (a template's clone) keeps the settings and starts without a place or a path.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Component(o), speed(o.speed), angularSpeed(o.angularSpeed), acceleration(o.acceleration),
      stoppingDistance(o.stoppingDistance), autoBraking(o.autoBraking), isStopped(o.isStopped),
      path_(std::make_unique<detail::AgentPath>()) {}

NavMeshAgent::~NavMeshAgent() {
    // Normally onDisable has let go already; scene-file checks make agents that never join.
    if (!joined_) return;
    if (NavigationWorld* w = NavigationWorld::find(gameObject().runtime())) w->agentDisabled(*this);
}

void NavMeshAgent::onEnable() {
    if (NavigationWorld* w = NavigationWorld::of(gameObject().runtime())) {
        w->agentEnabled(*this);
        joined_ = true;
    }
}

void NavMeshAgent::onDisable() {
    if (NavigationWorld* w = NavigationWorld::find(gameObject().runtime())) w->agentDisabled(*this);
    joined_ = false;
    unplace();
    velocity_ = {};
    currentSpeed_ = 0;
}

void NavMeshAgent::unplace() {
    mesh_.reset();
    placed_ = false;
    hasPath_ = false;
    remaining_ = 0;
    // A destination asked for stays: it is planned again once the agent has a place.
    pathPending_ = hasDestination_;
}

bool NavMeshAgent::place(Vector3 position) {
    NavigationWorld* world = NavigationWorld::find(gameObject().runtime());
    std::uint32_t poly = 0;
    Vector3 nearest;
    auto mesh = world ? world->meshAt(position, poly, nearest) : nullptr;
    if (!mesh) {
        if (!reportedOffMesh_)
            Log::error(describe() + ": " + text(position) +
                       " is not on a navigation mesh; the agent stays where it is until its "
                       "object is moved onto one (or warped)");
        reportedOffMesh_ = true;
        return false;
    }
    reportedOffMesh_ = false;
    mesh_ = std::move(mesh);
    float at[3] = {nearest.x, nearest.y, nearest.z};
    path_->corridor.reset(poly, at);
    placed_ = true;
    hasPath_ = false;
    remaining_ = 0;
    writePosition(nearest);
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // An agent on its way out (its object destroyed, its scene unloading) goes nowhere; the
    // last calls of its neighbours' onDisable are no fault.
    if (destroyPending()) {
        Log::trace("no destination for " + describe() + ": its object is being destroyed");
        return false;
    }
    if (!isActiveAndEnabled()) {
        Log::error("Cannot set a destination for " + describe() +
                   ": the agent is inactive; enable it first");
        return false;
    }
    if (!placed_ || (mesh_ && mesh_->stale)) {
        unplace();
        if (!place(transform().position())) return false;
    }
    std::uint32_t ref = 0;
    Vector3 found;
    if (!mesh_->nearest(target, ref, found)) {
        Log::warning(describe() + ": destination " + text(target) +
                     " is not on the navigation mesh; the agent keeps its current path");
        return false;
    }
    destination_ = found;
    path_->destinationPoly = ref;
    hasDestination_ = true;
    pathPending_ = true;
    return true;
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavigationWorld* world = NavigationWorld::find(gameObject().runtime());
    std::uint32_t poly = 0;
    Vector3 nearest;
    if (!world || !world->meshAt(position, poly, nearest)) {
        Log::warning(describe() + ": cannot warp to " + text(position) +
                     ", which is not on a navigation mesh");
        return false;
    }
    unplace();
    ResetPath();
    velocity_ = {};
    currentSpeed_ = 0;
    return place(position);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    pathPending_ = false;
    hasPath_ = false;
    remaining_ = 0;
    if (placed_) path_->corridor.reset(path_->corridor.getFirstPoly(), path_->corridor.getPos());
}

void NavMeshAgent::planPath() {
    pathPending_ = false;
    detail::NavMeshData& m = *mesh_;
    dtPathCorridor& c = path_->corridor;
    // Found again on the mesh the agent stands on now (it may have been rebuilt since).
    std::uint32_t goal = 0;
    Vector3 snapped;
    if (!m.nearest(destination_, goal, snapped)) {
        hasPath_ = false;
        remaining_ = 0;
        return;
    }
    destination_ = snapped;
    path_->destinationPoly = goal;
    dtPolyRef polys[detail::AgentPath::kMaxPolys];
    int count = 0;
    const float* from = c.getPos();
    const float to[3] = {destination_.x, destination_.y, destination_.z};
    m.query->findPath(c.getFirstPoly(), path_->destinationPoly, from, to, m.filter.get(), polys,
                      &count, detail::AgentPath::kMaxPolys);
    if (count == 0) {
        hasPath_ = false;
        remaining_ = 0;
        return;
    }
    // An unreachable destination leads to the nearest point of the last polygon reached.
    float target[3] = {to[0], to[1], to[2]};
    if (polys[count - 1] != path_->destinationPoly)
        m.query->closestPointOnPoly(polys[count - 1], to, target, nullptr);
    c.setCorridor(target, polys, count);
    hasPath_ = true;
}

void NavMeshAgent::measureRemaining() {
    if (!hasPath_) {
        remaining_ = 0;
        return;
    }
    // Corner to corner over the whole corridor: the corridor's own corner list looks only a few
    // corners ahead.
    detail::NavMeshData& m = *mesh_;
    const dtPathCorridor& c = path_->corridor;
    constexpr int kMaxCorners = 64;
    float corners[kMaxCorners * 3];
    int n = 0;
    m.query->findStraightPath(c.getPos(), c.getTarget(), c.getPath(), c.getPathCount(), corners,
                              nullptr, nullptr, &n, kMaxCorners);
    float total = 0;
    Vector3 prev = fromArray(c.getPos());
    for (int i = 0; i < n; ++i) {
        Vector3 p = fromArray(corners + 3 * i);
        total += (p - prev).length();
        prev = p;
    }
    // A path with more corners than the list holds: the rest as the crow flies.
    if (n == kMaxCorners) total += (fromArray(c.getTarget()) - prev).length();
    remaining_ = total;
}

void NavMeshAgent::writePosition(Vector3 onMesh) {
    // Detour's heights sit about one cell above the floor the mesh was built from.
    Vector3 p{onMesh.x, onMesh.y - mesh_->settings.cellHeight, onMesh.z};
    transform().setPosition(p);
    written_ = p;
}

void NavMeshAgent::step(float dt) {
    // 1. A place on a mesh: again after the mesh was rebuilt or game code moved the object.
    if (placed_ && (mesh_->stale || (transform().position() - written_).length() > 1e-4f))
        unplace();
    if (!placed_ && !place(transform().position())) return;
    dtPathCorridor& c = path_->corridor;
    detail::NavMeshData& m = *mesh_;

    // 2. A destination set since the last step.
    if (pathPending_) planPath();
    measureRemaining();

    // 3. Speed: towards `speed`, braking for the stopping point, at most `acceleration` a second.
    float toStop = hasPath_ ? remaining_ - stoppingDistance : 0;
    float wanted = 0;
    if (hasPath_ && !isStopped && toStop > 1e-4f) {
        wanted = speed;
        if (autoBraking) wanted = std::min(wanted, std::sqrt(2 * acceleration * toStop));
    }
    float change = acceleration * dt;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - change, currentSpeed_ + change);
    if (currentSpeed_ < 0) currentSpeed_ = 0;
    // Arrived: without braking the agent stops dead at the stopping point.
    if (hasPath_ && !isStopped && toStop <= 1e-4f) currentSpeed_ = 0;

    // 4. Move towards the next corner, never past the stopping point.
    Vector3 direction;
    if (hasPath_ && currentSpeed_ > 0) {
        // Room for corners the corridor drops as reached, with the next one still in the list.
        constexpr int kCorners = 4;
        float corner[3 * kCorners];
        unsigned char flags[kCorners];
        dtPolyRef refs[kCorners];
        int n = c.findCorners(corner, flags, refs, kCorners, m.query, m.filter.get());
        if (n > 0) {
            Vector3 pos = fromArray(c.getPos());
            Vector3 next = fromArray(corner);
            Vector3 flat{next.x - pos.x, 0, next.z - pos.z};
            direction = flat.normalized();
        }
    }
    float stride = currentSpeed_ * dt;
    if (hasPath_ && !isStopped) stride = std::min(stride, std::max(0.0f, toStop));
    if (direction == Vector3{} || stride <= 0) {
        velocity_ = {};
        // Keep the object where the agent stands (game code may have nudged its height).
        writePosition(fromArray(c.getPos()));
        return;
    }
    Vector3 from = fromArray(c.getPos());
    Vector3 goal = from + direction * stride;
    const float goalArray[3] = {goal.x, goal.y, goal.z};
    c.movePosition(goalArray, m.query, m.filter.get());
    Vector3 to = fromArray(c.getPos());
    velocity_ = Vector3{to.x - from.x, 0, to.z - from.z} / dt;

    // 5. Turn about the vertical towards the walk, at up to angularSpeed.
    if (angularSpeed > 0) {
        Vector3 f = transform().forward();
        float have = std::atan2(f.x, f.z) * kDegrees;
        float want = std::atan2(direction.x, direction.z) * kDegrees;
        float turn = std::remainder(want - have, 360.0f);
        float maxTurn = angularSpeed * dt;
        transform().setRotation(
            Quaternion::euler(0, have + std::clamp(turn, -maxTurn, maxTurn), 0));
    }
    writePosition(to);
    measureRemaining();
}

void NavMeshAgent::reflect(ComponentBuilder<NavMeshAgent>& t) {
    CRINDLE_FIELD(t, speed);
    CRINDLE_FIELD(t, angularSpeed);
    CRINDLE_FIELD(t, acceleration);
    CRINDLE_FIELD(t, stoppingDistance);
    CRINDLE_FIELD(t, autoBraking);
    CRINDLE_FIELD(t, isStopped);
    CRINDLE_METHOD(t, ResetPath);
}

} // namespace engine
