// An agent that walks its object over a navigation mesh (NavMeshSurface) towards a destination,
// in the runtime's fixed steps.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

template <class T> class ComponentBuilder;
class NavigationWorld;
namespace detail {
struct NavMeshData;
struct AgentPath;
} // namespace detail

/// Each fixed step (after fixedUpdate, before the physics step) the agent:
/// 1. finds its place on a mesh when it has none (first step, after a Warp, after game code
///    moved its object, after its mesh was rebuilt). An agent that is not on any mesh logs one
///    error naming its object and stays where it is until it is moved onto one;
/// 2. plans the path to a destination set since the last step (pathPending until then);
/// 3. moves along the path at up to `speed`, changing speed by at most `acceleration` per second,
///    slowing so as to stop `stoppingDistance` short of the destination when `autoBraking`
///    (without it, it runs at full speed to that point and stops there), turning its object
///    towards where it walks at up to `angularSpeed`, and keeping the object on the mesh's floor.
///
/// Agents do not avoid each other; they walk through each other.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    float speed = 3.5f;         // units per second
    float angularSpeed = 120;   // degrees per second
    float acceleration = 8;     // units per second per second
    float stoppingDistance = 0; // stops this far (along the path) from the destination
    bool autoBraking = true;    // slows down before the destination instead of stopping dead
    bool isStopped = false;     // holds still (braking at `acceleration`) and keeps its path

    /// Asks for a path to the point of the mesh nearest to `target`. True when the target is on
    /// the mesh; the path is planned at the next step (pathPending until then). False, with a
    /// warning, when the target is off the mesh (the agent keeps its current path), and false
    /// when the agent itself is not on a mesh.
    bool SetDestination(Vector3 target);
    /// Moves the agent to the mesh point nearest `position` at once, dropping its path. False
    /// (and the agent stays) when no mesh is there.
    bool Warp(Vector3 position);
    /// Drops the path; the agent brakes to a stop.
    void ResetPath();

    /// The destination asked for last, snapped to the mesh.
    Vector3 destination() const { return destination_; }
    /// A destination was set and its path is not planned yet.
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    /// Length of the path still to walk (corner to corner over the mesh), 0 without a path.
    float remainingDistance() const { return remaining_; }
    Vector3 velocity() const { return velocity_; }
    /// The agent has a place on a mesh.
    bool isOnNavMesh() const { return placed_; }

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<NavMeshAgent>& t);

private:
    friend class NavigationWorld;

    /// One fixed step of `dt` seconds.
    void step(float dt);
    bool place(Vector3 position);
    void planPath();
    void measureRemaining();
    void writePosition(Vector3 onMesh);
    void unplace();

    std::shared_ptr<detail::NavMeshData> mesh_;
    std::unique_ptr<detail::AgentPath> path_;
    Vector3 destination_;
    Vector3 velocity_;
    Vector3 written_; // where the agent last put its object
    float remaining_ = 0;
    float currentSpeed_ = 0;
    bool placed_ = false;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool hasDestination_ = false;
    bool reportedOffMesh_ = false;
    bool joined_ = false; // in its runtime's navigation world
    std::uint32_t joinOrder_ = 0;
};

} // namespace engine
