// What the physics world keeps in Bullet: the world itself, and one entry per collider and body
// with the Bullet objects made for it. Internal to engine/physics.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/object/Ref.h"
#include "engine/physics/detail/ColliderShape.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace engine::detail {

inline btVector3 toBullet(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

/// Collision filter groups. The broadphase offers a pair only when each side's group is in the
/// other's mask, which gives the usual rules: two static things never meet, kinematic bodies
/// meet dynamic bodies and triggers, a trigger on a body meets everything, dynamic bodies meet
/// everything.
enum FilterGroup : int {
    kStaticSolid = 1 << 6,
    kKinematicSolid = 1 << 7,
    kDynamicSolid = 1 << 8,
    kStaticTrigger = 1 << 9,
    kBodyTrigger = 1 << 10,
    kSolidGroups = kStaticSolid | kKinematicSolid | kDynamicSolid,
};
int filterMaskOf(int group);

/// One Bullet collision object, as contacts and ray hits see it.
struct Participant {
    enum class Role : std::uint8_t { StaticSolid, StaticTrigger, BodyTrigger, Body };
    std::uint32_t id = 0; // joining order of its component: the order of every event list
    Role role = Role::StaticSolid;
    GameObject* object = nullptr; // alive while the entry is in the world (orphans leave first)
    Ref<GameObject> objectRef;
    std::uint64_t syncedStamp = 0; // transform stamp the Bullet object last followed
    bool removed = false;          // already taken out of Bullet
};

struct BodyEntry;

struct ColliderEntry : Participant {
    Collider* collider = nullptr; // null once the component went
    BuiltShape shape;
    Vector3 builtScale;
    Vector3 center; // the collider's centre, in the object's local units
    // Its own Bullet object: static colliders and every trigger. A body's solid collider has
    // none; its shape is a child of the body's compound.
    std::unique_ptr<btCollisionObject> co;
    BodyEntry* body = nullptr;
    std::size_t index = 0; // in PhysicsWorld::colliders_
};

struct BodyEntry : Participant {
    Rigidbody* rigidbody = nullptr; // null once the component went
    bool dynamic = true;
    btCompoundShape compound{false};
    btEmptyShape empty;
    std::unique_ptr<btRigidBody> co;
    std::vector<ColliderEntry*> solids; // children of `compound`, in order
    std::vector<ColliderEntry*> triggers;
    std::size_t index = 0;     // in PhysicsWorld::bodies_
    bool needsRebuild = false; // lost a part whose shape it still holds
    bool wasAwake = false;     // awake when the current step began
};

/// A pair of participants touching or overlapping; `a` < `b`.
struct ContactPair {
    std::uint32_t a = 0, b = 0;
    Ref<GameObject> objectA, objectB;
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool sameAs(const ContactPair& o) const { return a == o.a && b == o.b; }
};

struct BulletWorld {
    BulletWorld();
    ~BulletWorld();

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostPairs;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

} // namespace engine::detail
