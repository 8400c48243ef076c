// Physics: colliders, bodies, ray casts and contacts, on Bullet.
//
// What it is for
// - Box, sphere, capsule and mesh colliders (engine/physics/Collider.h), solid or trigger, each
//   switched by its component's enabled flag and by its object's activation.
// - Static colliders (no Rigidbody), and kinematic or dynamic bodies (engine/physics/Rigidbody.h)
//   with mass, gravity, a constant force, forces for one step and velocity.
// - Ray casts with a length and a layer mask that ignore triggers and return the first hit.
// - Contacts reported to every enabled component of both objects, with the other object, in the
//   physics step in which they happen: onTriggerEnter when two shapes start to overlap and one of
//   them is a trigger, onTriggerExit when they move apart, onCollisionEnter when two solid
//   shapes touch and one of them is a dynamic body. A shape that leaves the world while it
//   overlaps (its object switched off or destroyed, its collider disabled) ends the pair without
//   an exit, as in a conventional engine; switched on again inside, it enters again. As usual, a
//   pair reports only when one of the two has a Rigidbody (static triggers see bodies, not other
//   static colliders).
// - Stepping in the runtime's fixed steps (Runtime::Options::fixedDeltaTime, 0.02 s by default),
//   right after fixedUpdate (FramePhase::Physics), so time scale 0 stops it.
//
// How it meets the rest of the runtime
// - One world per Runtime, made when the first collider or body is enabled and dropped with the
//   runtime. Components join and leave it in onEnable/onDisable; the world applies such changes
//   in a batch at its next step or query, so building a scene of thousands of colliders is one
//   pass.
// - Game code moves objects through their transforms. Transform change stamps tell the world
//   which objects moved; it moves their Bullet objects before the next step or query (a moved
//   static collider is moved, a kinematic body is driven to its new place, a dynamic body is
//   put there). Dynamic bodies write their place back to their transforms after each step.
// - Static geometry costs nothing per step while nothing moves: with no awake dynamic body and
//   no moved transform a step does no Bullet work at all.
// - Deterministic: one thread, fixed steps, and every event list is ordered by the order in
//   which colliders first joined the world.
//
// What it leaves out
// - Colliders on a child of a body are not part of that body; they are static colliders that
//   follow their transform (moved each step the body moves). The centre of mass of a body is its
//   object's origin. There is no layer collision matrix (layers filter ray casts only), no joints,
//   no collision-exit or stay hooks, no continuous collision detection, no materials (friction
//   and bounce keep Bullet's defaults) and no 2D physics.
// - A moved static collider does not wake sleeping bodies resting on it.
// - Field changes made through setters take effect at the next step; fields written directly
//   through the registry on a collider already in the world take effect when it is next enabled.
// - Contacts see Bullet's collision margin: box edges and corners are rounded by up to 4 cm
//   (less on thin boxes). Ray casts test boxes exactly and leave other shapes to Bullet.
#pragma once

#include "engine/math/Vector.h"

#include <limits>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    /// The body the collider belongs to, or null for a static collider.
    Rigidbody* rigidbody = nullptr;
    Vector3 point;
    /// The surface normal at the hit, facing the ray.
    Vector3 normal;
    float distance = 0;

    GameObject* gameObject() const;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    /// Rays longer than this are cut here (Bullet's single precision would lose the hit).
    static constexpr float kMaxRayLength = 100000.0f;

    /// The first solid collider along the ray from `origin` in `direction`, within `maxDistance`,
    /// on an object whose layer is in `layerMask`. Triggers are ignored, and so are colliders the
    /// ray starts inside of (a mesh has no inside: its triangles are hit from either side).
    /// False (and `hit` untouched) when nothing is hit, when the direction is zero, or when no
    /// runtime exists.
    static bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);
    static bool raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = kAllLayers);

    /// Gravity of the current runtime's world, (0, -9.81, 0) to begin with.
    static Vector3 gravity();
    static void setGravity(Vector3 gravity);
};

} // namespace engine
