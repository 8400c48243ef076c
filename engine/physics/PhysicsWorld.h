// The physics world of one runtime: the Bullet world, what each collider and body has in it,
// the step run in every fixed step, and the contact bookkeeping behind the trigger and collision
// hooks. Game code uses Physics, Collider and Rigidbody; this is for them and for tests.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCollisionObject;

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Runtime;
template <class T> class PerRuntime;
struct RaycastHit;

namespace detail {
struct BulletWorld;
struct ColliderEntry;
struct BodyEntry;
struct Participant;
struct ContactPair;
} // namespace detail

class PhysicsWorld {
public:
    /// The runtime's world, made (and hooked into its fixed steps) on first use; null while the
    /// runtime shuts down.
    static PhysicsWorld* of(Runtime& runtime);
    /// The runtime's world if it has one.
    static PhysicsWorld* find(Runtime& runtime);

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 gravity);

    /// Physics steps run so far, and how many of them had Bullet simulate (the others had
    /// nothing awake to move).
    std::uint64_t stepCount() const { return steps_; }
    std::uint64_t simulatedStepCount() const { return simulatedSteps_; }
    /// Bullet objects in the world (after pending joins and leaves are applied).
    int objectCount();

    // Called by the components.
    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void colliderChanged(Collider& c);
    void bodyEnabled(Rigidbody& b);
    void bodyDisabled(Rigidbody& b);
    void bodyChanged(Rigidbody& b);
    Vector3 bodyVelocity(const Rigidbody& b) const;
    void setBodyVelocity(Rigidbody& b, Vector3 velocity);
    bool bodySleeping(const Rigidbody& b) const;

private:
    friend class PerRuntime<PhysicsWorld>;
    explicit PhysicsWorld(Runtime& runtime);

    /// One physics step: apply what changed, simulate if anything can move, report contacts.
    void step();
    /// Applies joins, leaves and rebuilds, then moves the Bullet objects of moved transforms.
    /// Returns whether anything in the world moved, joined or left.
    bool sync();
    void markChanged(GameObject& object);
    void rebuildObject(GameObject& object);
    detail::ColliderEntry& makeColliderEntry(Collider& c, bool mustBeConvex);
    void buildCollider(Collider& c, detail::BodyEntry* body);
    detail::BodyEntry* buildBody(Rigidbody& b, const std::vector<Collider*>& solids);
    void setParticipant(detail::Participant& p);
    void detachCollider(Collider& c);
    void detachBody(Rigidbody& b);
    void removeOrphans();
    void takeOut(detail::Participant& p, btCollisionObject* co);
    bool pushMovedTransforms();
    void writeBackBodies();
    void findTriggerPairs(std::vector<detail::ContactPair>& out);
    void findCollisionPairs(std::vector<detail::ContactPair>& out);
    std::uint32_t nextId() { return ++lastId_; }
    /// The participant is in the world with a shape to touch with.
    bool inWorld(std::uint32_t id) const;

    Runtime& runtime_;
    std::unique_ptr<detail::BulletWorld> bullet_;
    Vector3 gravity_{0, -9.81f, 0};
    int hookToken_ = 0;
    std::uint32_t lastId_ = 0;
    int joinedSinceOptimize_ = 0;
    std::uint64_t steps_ = 0;
    std::uint64_t simulatedSteps_ = 0;

    // Everything in the Bullet world, in joining order.
    std::vector<std::unique_ptr<detail::ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<detail::BodyEntry>> bodies_;
    // Entries whose component went; they leave Bullet at the next sync.
    std::vector<std::unique_ptr<detail::ColliderEntry>> orphanColliders_;
    std::vector<std::unique_ptr<detail::BodyEntry>> orphanBodies_;
    // Objects whose set of enabled colliders and bodies changed, oldest first (may repeat).
    std::vector<Ref<GameObject>> changed_;
    bool structureDirty_ = false;
    // A query applied changes between steps; the next step still reports their contacts.
    bool pendingChange_ = false;
    // Participants in Bullet by id (null where an id is not in the world now).
    std::vector<detail::Participant*> byId_;
    // The newest transform stamp the world has caught up with.
    std::uint64_t seenStamp_ = 0;

    // Pairs overlapping (triggers) and touching (collisions) after the last step, sorted.
    std::vector<detail::ContactPair> triggerPairs_;
    std::vector<detail::ContactPair> collisionPairs_;
};

} // namespace engine
