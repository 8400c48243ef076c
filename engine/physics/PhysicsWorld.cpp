#include "engine/physics/PhysicsWorld.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/RayCast.h"
#include "engine/runtime/PerRuntime.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace engine {

namespace detail {

int filterMaskOf(int group) {
    switch (group) {
    case kStaticSolid:
        return kDynamicSolid | kBodyTrigger;
    case kKinematicSolid:
        return kDynamicSolid | kStaticTrigger | kBodyTrigger;
    case kStaticTrigger:
        return kKinematicSolid | kDynamicSolid | kBodyTrigger;
    case kDynamicSolid:
    case kBodyTrigger:
        return kSolidGroups | kStaticTrigger | kBodyTrigger;
    default:
        return 0;
    }
}

namespace {
// Pairs with a trigger need no contacts in the step: the world tests trigger overlaps itself,
// exactly, with contactPairTest. (Overriding needsCollision instead would also stop the contact
// test, which asks it too.)
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}
} // namespace

BulletWorld::BulletWorld() {
    dispatcher.setNearCallback(nearCallback);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    // Only awake objects get their bounds recomputed in a step; the world moves everything else
    // itself when its transform moves.
    world.setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

} // namespace detail

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::ContactPair;
using detail::Participant;
using Role = detail::Participant::Role;

namespace {

// Worlds by runtime; only the main thread touches them.
PerRuntime<PhysicsWorld>& worlds() {
    static PerRuntime<PhysicsWorld> all;
    return all;
}

Participant* participantOf(const btCollisionObject* co) {
    return co ? static_cast<Participant*>(co->getUserPointer()) : nullptr;
}

/// The same object, or one inside the other: a body does not meet its own parts.
bool related(const GameObject* a, const GameObject* b) {
    return a == b || a->transform().isChildOf(b->transform()) ||
           b->transform().isChildOf(a->transform());
}

bool movedSince(const Transform& t, std::uint64_t stamp) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p->changeStamp() > stamp) return true;
    return false;
}

btTransform placeOf(const Transform& t) {
    return btTransform(detail::toBullet(t.rotation()), detail::toBullet(t.position()));
}

/// A collider's own Bullet object sits at its centre, turned like its object.
btTransform colliderPlace(const Transform& t, Vector3 center) {
    Quaternion q = t.rotation();
    Vector3 origin = t.position() + q * scale(t.lossyScale(), center);
    return btTransform(detail::toBullet(q), detail::toBullet(origin));
}

ContactPair makePair(const Participant& x, const Participant& y) {
    const Participant& a = x.id < y.id ? x : y;
    const Participant& b = x.id < y.id ? y : x;
    ContactPair p;
    p.a = a.id;
    p.b = b.id;
    p.objectA = a.objectRef;
    p.objectB = b.objectRef;
    return p;
}

void sortUnique(std::vector<ContactPair>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const ContactPair& x, const ContactPair& y) { return x.sameAs(y); }),
                pairs.end());
}

bool contains(const std::vector<ContactPair>& sorted, const ContactPair& p) {
    return std::binary_search(sorted.begin(), sorted.end(), p);
}

/// A contact test reports points no farther apart than its threshold (0): any point means the
/// shapes touch or overlap.
struct OverlapTest final : btCollisionWorld::ContactResultCallback {
    bool overlapping = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) overlapping = true;
        return 0;
    }
};

/// Solid colliders on the layers asked for.
struct RayLayers final : detail::RayFilter {
    explicit RayLayers(int mask) : layerMask(mask) {}
    int layerMask;
    bool accepts(const btBroadphaseProxy& proxy) const override {
        if (!(proxy.m_collisionFilterGroup & detail::kSolidGroups)) return false;
        if (layerMask == Physics::kAllLayers) return true;
        auto* p = participantOf(static_cast<const btCollisionObject*>(proxy.m_clientObject));
        int layer = p && p->object ? p->object->layer() : 0;
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u);
    }
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The world of a runtime.

PhysicsWorld* PhysicsWorld::of(Runtime& runtime) {
    // Dropped before the runtime's objects go: their colliders then find no world to leave.
    return worlds().of(runtime);
}

PhysicsWorld* PhysicsWorld::find(Runtime& runtime) {
    return worlds().find(runtime);
}

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime), bullet_(std::make_unique<detail::BulletWorld>()) {
    bullet_->world.setGravity(detail::toBullet(gravity_));
    // The physics step is part of every fixed step, right after fixedUpdate.
    hookToken_ = runtime.addFrameHook(FramePhase::Physics, [this] { step(); });
}

PhysicsWorld::~PhysicsWorld() {
    runtime_.removeFrameHook(hookToken_);
    // Components that outlive the world must not point into it.
    for (auto& e : colliders_) {
        if (e->collider) e->collider->entry_ = nullptr;
        takeOut(*e, e->co.get());
    }
    for (auto& b : bodies_) {
        if (b->rigidbody) b->rigidbody->entry_ = nullptr;
        takeOut(*b, b->co.get());
    }
    removeOrphans();
    // Bullet objects before the Bullet world, shapes after the objects using them.
    bodies_.clear();
    orphanBodies_.clear();
    colliders_.clear();
    orphanColliders_.clear();
    bullet_.reset();
}

void PhysicsWorld::setGravity(Vector3 gravity) {
    gravity_ = gravity;
    bullet_->world.setGravity(detail::toBullet(gravity));
    // Bullet hands the new gravity to awake bodies only.
    for (auto& b : bodies_)
        if (b->dynamic && b->rigidbody && b->rigidbody->useGravity()) {
            b->co->setGravity(detail::toBullet(gravity));
            b->co->activate(true);
        }
}

int PhysicsWorld::objectCount() {
    pendingChange_ = sync() || pendingChange_;
    return bullet_->world.getNumCollisionObjects();
}

// ---------------------------------------------------------------------------------------------
// Joining and leaving. Components report changes; the world applies them in a batch at its
// next sync, in the order they were reported.

void PhysicsWorld::markChanged(GameObject& object) {
    changed_.emplace_back(&object);
    structureDirty_ = true;
}

void PhysicsWorld::colliderEnabled(Collider& c) {
    markChanged(c.gameObject());
}

void PhysicsWorld::colliderDisabled(Collider& c) {
    detachCollider(c);
    markChanged(c.gameObject());
}

void PhysicsWorld::colliderChanged(Collider& c) {
    markChanged(c.gameObject());
}

void PhysicsWorld::bodyEnabled(Rigidbody& b) {
    markChanged(b.gameObject());
}

void PhysicsWorld::bodyDisabled(Rigidbody& b) {
    detachBody(b);
    markChanged(b.gameObject());
}

void PhysicsWorld::bodyChanged(Rigidbody& b) {
    markChanged(b.gameObject());
}

void PhysicsWorld::detachCollider(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    c.entry_ = nullptr;
    e->collider = nullptr;
    // A body still holding its shape rebuilds before the shape is freed.
    if (e->body && e->body->rigidbody) e->body->needsRebuild = true;
    std::size_t i = e->index;
    orphanColliders_.push_back(std::move(colliders_[i]));
    if (i + 1 < colliders_.size()) {
        colliders_[i] = std::move(colliders_.back());
        colliders_[i]->index = i;
    }
    colliders_.pop_back();
    structureDirty_ = true;
}

void PhysicsWorld::detachBody(Rigidbody& b) {
    BodyEntry* e = b.entry_;
    if (!e) return;
    b.velocity_ = detail::fromBullet(e->co->getLinearVelocity());
    b.entry_ = nullptr;
    e->rigidbody = nullptr;
    std::size_t i = e->index;
    orphanBodies_.push_back(std::move(bodies_[i]));
    if (i + 1 < bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    structureDirty_ = true;
}

void PhysicsWorld::takeOut(Participant& p, btCollisionObject* co) {
    if (p.removed || !co) return;
    p.removed = true;
    if (auto* body = btRigidBody::upcast(co))
        bullet_->world.removeRigidBody(body);
    else
        bullet_->world.removeCollisionObject(co);
    if (p.id < byId_.size() && byId_[p.id] == &p) byId_[p.id] = nullptr;
}

void PhysicsWorld::removeOrphans() {
    for (auto& b : orphanBodies_)
        takeOut(*b, b->co.get());
    for (auto& e : orphanColliders_)
        takeOut(*e, e->co.get());
}

bool PhysicsWorld::sync() {
    bool changed = false;
    if (structureDirty_) {
        structureDirty_ = false;
        changed = true;
        // 1. What went leaves Bullet (a body's solid parts stay referenced until step 2).
        removeOrphans();
        // 2. Objects that changed are rebuilt, each once, oldest first; then bodies that lost
        //    a part on an object that was not (it is being destroyed).
        std::vector<Ref<GameObject>> list;
        list.swap(changed_);
        std::unordered_set<const GameObject*> done;
        for (auto& ref : list) {
            GameObject* o = ref.get();
            if (o && done.insert(o).second) rebuildObject(*o);
        }
        std::vector<GameObject*> lostParts;
        for (auto& b : bodies_)
            if (b->needsRebuild) lostParts.push_back(b->object);
        for (GameObject* o : lostParts)
            rebuildObject(*o);
        // 3. Nothing in Bullet points at the orphans any more.
        orphanBodies_.clear();
        orphanColliders_.clear();
        // 4. Bullet's bounds tree grows one insertion at a time, which leaves it lopsided after
        //    a big batch (a scene load): rebuilt whole, ray casts visit far fewer boxes.
        int objects = bullet_->world.getNumCollisionObjects();
        if (joinedSinceOptimize_ >= 256 && joinedSinceOptimize_ * 4 >= objects) {
            bullet_->broadphase.optimize();
            joinedSinceOptimize_ = 0;
        }
    }
    if (pushMovedTransforms()) changed = true;
    return changed;
}

void PhysicsWorld::rebuildObject(GameObject& o) {
    // Down first; the components keep their ids, so pairs they are in carry on.
    std::vector<Collider*> colliders;
    Rigidbody* body = nullptr;
    for (auto& c : o.components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get())) {
            if (col->entry_) {
                detachCollider(*col);
                ColliderEntry& gone = *orphanColliders_.back();
                takeOut(gone, gone.co.get());
            }
            if (col->isActiveAndEnabled()) colliders.push_back(col);
        } else if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
            if (rb->entry_) {
                detachBody(*rb);
                BodyEntry& gone = *orphanBodies_.back();
                takeOut(gone, gone.co.get());
            }
            if (!body && rb->isActiveAndEnabled()) body = rb;
        }
    }
    if (!o.activeInHierarchy()) return;

    // Bad data leaves that collider out, with one line until its values change.
    std::vector<Collider*> solids, triggers;
    for (Collider* c : colliders) {
        detail::ShapeParams params;
        std::string error = c->describeShape(params);
        if (!error.empty()) {
            if (!c->reportedBadData_)
                Log::error(c->describe() + ": " + error +
                           "; the collider takes no part in physics until it is fixed");
            c->reportedBadData_ = true;
            continue;
        }
        (c->isTrigger() ? triggers : solids).push_back(c);
    }
    BodyEntry* entry = body ? buildBody(*body, solids) : nullptr;
    if (!entry)
        for (Collider* c : solids)
            buildCollider(*c, nullptr);
    for (Collider* c : triggers)
        buildCollider(*c, entry);
}

ColliderEntry& PhysicsWorld::makeColliderEntry(Collider& c, bool mustBeConvex) {
    if (c.physicsId_ == 0) c.physicsId_ = nextId();
    auto e = std::make_unique<ColliderEntry>();
    detail::ShapeParams params;
    c.describeShape(params);
    Transform& t = c.transform();
    e->id = c.physicsId_;
    e->object = &c.gameObject();
    e->objectRef = Ref<GameObject>(&c.gameObject());
    e->collider = &c;
    e->builtScale = t.lossyScale();
    e->center = c.center();
    e->shape = detail::buildShape(params, e->builtScale, mustBeConvex);
    e->syncedStamp = Transform::latestChangeStamp();
    e->index = colliders_.size();
    c.entry_ = e.get();
    colliders_.push_back(std::move(e));
    return *colliders_.back();
}

void PhysicsWorld::buildCollider(Collider& c, BodyEntry* body) {
    ColliderEntry& e = makeColliderEntry(c, false);
    Transform& t = c.transform();
    int group;
    if (c.isTrigger()) {
        e.co = std::make_unique<btGhostObject>();
        e.co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.role = body ? Role::BodyTrigger : Role::StaticTrigger;
        group = body ? detail::kBodyTrigger : detail::kStaticTrigger;
        e.body = body;
        if (body) body->triggers.push_back(&e);
    } else {
        e.co = std::make_unique<btCollisionObject>();
        e.co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        e.role = Role::StaticSolid;
        group = detail::kStaticSolid;
    }
    e.co->setCollisionShape(e.shape.shape.get());
    e.co->setWorldTransform(colliderPlace(t, e.center));
    e.co->setUserPointer(static_cast<Participant*>(&e));
    bullet_->world.addCollisionObject(e.co.get(), group, detail::filterMaskOf(group));
    ++joinedSinceOptimize_;
    // The world moves these itself; asleep, Bullet's step leaves them alone.
    e.co->setActivationState(ISLAND_SLEEPING);
    setParticipant(e);
}

BodyEntry* PhysicsWorld::buildBody(Rigidbody& b, const std::vector<Collider*>& solids) {
    if (b.physicsId_ == 0) b.physicsId_ = nextId();
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& e = *owned;
    Transform& t = b.transform();
    e.id = b.physicsId_;
    e.role = Role::Body;
    e.object = &b.gameObject();
    e.objectRef = Ref<GameObject>(&b.gameObject());
    e.rigidbody = &b;
    e.dynamic = !b.isKinematic();
    e.syncedStamp = Transform::latestChangeStamp();
    e.index = bodies_.size();
    b.entry_ = &e;
    bodies_.push_back(std::move(owned));

    // Solid colliders become children of the body's shape, at their centres.
    for (Collider* c : solids) {
        ColliderEntry& part = makeColliderEntry(*c, e.dynamic);
        part.role = Role::Body;
        part.body = &e;
        e.solids.push_back(&part);
        btTransform local(btQuaternion::getIdentity(),
                          detail::toBullet(scale(part.builtScale, part.center)));
        e.compound.addChildShape(local, part.shape.shape.get());
    }
    btCollisionShape* shape = e.solids.empty() ? static_cast<btCollisionShape*>(&e.empty)
                                               : static_cast<btCollisionShape*>(&e.compound);

    float mass = b.mass();
    if (e.dynamic && !(std::isfinite(mass) && mass > 0)) {
        Log::error(b.describe() + ": mass " + std::to_string(mass) +
                   " is not a positive number; the body uses mass 1");
        mass = 1;
    }
    btVector3 inertia(0, 0, 0);
    if (e.dynamic && !e.solids.empty()) e.compound.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(e.dynamic ? mass : 0, nullptr, shape, inertia);
    info.m_startWorldTransform = placeOf(t);
    e.co = std::make_unique<btRigidBody>(info);
    e.co->setUserPointer(static_cast<Participant*>(&e));
    int group = e.solids.empty() ? 0 : e.dynamic ? detail::kDynamicSolid : detail::kKinematicSolid;
    if (e.dynamic) {
        if (!b.useGravity()) {
            e.co->setFlags(e.co->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.co->setGravity(btVector3(0, 0, 0));
        }
        if (b.freezeRotation()) e.co->setAngularFactor(0);
        e.co->setLinearVelocity(detail::toBullet(b.velocity_));
    } else {
        // Driven by its transform: Bullet derives its velocity from each step's move.
        e.co->setCollisionFlags(e.co->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        e.co->setActivationState(DISABLE_DEACTIVATION);
    }
    bullet_->world.addRigidBody(e.co.get(), group, detail::filterMaskOf(group));
    ++joinedSinceOptimize_;
    setParticipant(e);
    return &e;
}

bool PhysicsWorld::inWorld(std::uint32_t id) const {
    if (id >= byId_.size() || !byId_[id]) return false;
    const Participant& p = *byId_[id];
    // A body whose colliders are all switched off stays, but has nothing left to touch with.
    if (p.role == Participant::Role::Body) return !static_cast<const BodyEntry&>(p).solids.empty();
    return true;
}

void PhysicsWorld::setParticipant(Participant& p) {
    if (byId_.size() <= p.id) byId_.resize(p.id + 1, nullptr);
    byId_[p.id] = &p;
}

// ---------------------------------------------------------------------------------------------
// Transforms.

bool PhysicsWorld::pushMovedTransforms() {
    std::uint64_t latest = Transform::latestChangeStamp();
    if (latest == seenStamp_) return false;
    bool moved = false;
    std::vector<GameObject*> rescaled;
    for (auto& e : colliders_) {
        // A body's colliders move with the body, below.
        if (!e->co || e->body || !movedSince(e->object->transform(), e->syncedStamp)) continue;
        e->syncedStamp = latest;
        const Transform& t = e->object->transform();
        if (t.lossyScale() != e->builtScale) {
            rescaled.push_back(e->object);
            continue;
        }
        e->co->setWorldTransform(colliderPlace(t, e->center));
        bullet_->world.updateSingleAabb(e->co.get());
        moved = true;
    }
    for (auto& b : bodies_) {
        if (!movedSince(b->object->transform(), b->syncedStamp)) continue;
        b->syncedStamp = latest;
        const Transform& t = b->object->transform();
        Vector3 s = t.lossyScale();
        bool rescale = false;
        for (ColliderEntry* c : b->solids)
            rescale = rescale || c->builtScale != s;
        for (ColliderEntry* c : b->triggers)
            rescale = rescale || c->builtScale != s;
        if (rescale) {
            rescaled.push_back(b->object);
            continue;
        }
        btTransform place = placeOf(t);
        b->co->setWorldTransform(place);
        // Game code put a dynamic body somewhere: it starts from there. A kinematic body keeps
        // its previous place for Bullet to derive its velocity from.
        if (b->dynamic) {
            b->co->setInterpolationWorldTransform(place);
            b->co->activate(true);
        }
        bullet_->world.updateSingleAabb(b->co.get());
        for (ColliderEntry* c : b->triggers) {
            c->syncedStamp = latest;
            c->co->setWorldTransform(colliderPlace(t, c->center));
            bullet_->world.updateSingleAabb(c->co.get());
        }
        moved = true;
    }
    for (GameObject* o : rescaled)
        rebuildObject(*o);
    seenStamp_ = latest;
    return moved || !rescaled.empty();
}

void PhysicsWorld::writeBackBodies() {
    std::uint64_t before = Transform::latestChangeStamp();
    bool childrenMoved = false;
    for (auto& b : bodies_) {
        // One that fell asleep in this step still moved in it.
        if (!b->dynamic || !(b->wasAwake || b->co->isActive())) continue;
        const btTransform& place = b->co->getWorldTransform();
        Transform& t = b->object->transform();
        t.setPosition(detail::fromBullet(place.getOrigin()));
        t.setRotation(detail::fromBullet(place.getRotation()));
        b->syncedStamp = Transform::latestChangeStamp();
        for (ColliderEntry* c : b->triggers) {
            c->syncedStamp = b->syncedStamp;
            c->co->setWorldTransform(colliderPlace(t, c->center));
            bullet_->world.updateSingleAabb(c->co.get());
        }
        childrenMoved = childrenMoved || t.childCount() > 0;
    }
    // Writing back is not a move by game code, unless colliders below a body moved with it.
    if (seenStamp_ == before && !childrenMoved) seenStamp_ = Transform::latestChangeStamp();
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::step() {
    ++steps_;
    // 1. Joins, leaves and moves since the last step.
    bool changed = sync() || pendingChange_;
    pendingChange_ = false;

    // 2. Forces for this step; is anything awake?
    bool anyDynamic = false, awake = false;
    for (auto& b : bodies_) {
        Rigidbody& rb = *b->rigidbody;
        Vector3 force = rb.constantForce_ + rb.pendingForce_;
        rb.pendingForce_ = {};
        if (!b->dynamic) continue;
        anyDynamic = true;
        if (force != Vector3{}) {
            b->co->activate();
            b->co->applyCentralForce(detail::toBullet(force));
        }
        b->wasAwake = b->co->isActive();
        awake = awake || b->wasAwake;
    }

    // 3. Simulate only when something can move: static geometry alone costs nothing.
    bool simulate = awake || (changed && anyDynamic);
    if (simulate) {
        bullet_->world.stepSimulation(static_cast<btScalar>(runtime_.time().fixedDeltaTime), 0);
        ++simulatedSteps_;
        writeBackBodies();
    } else {
        if (changed) bullet_->broadphase.calculateOverlappingPairs(&bullet_->dispatcher);
        // Kinematic bodies start the next simulated step from where they are now.
        for (auto& b : bodies_)
            if (!b->dynamic) b->co->setInterpolationWorldTransform(b->co->getWorldTransform());
    }
    if (!changed && !simulate) return;

    // 4. Contacts now, against the last step's; all found before any hook runs.
    std::vector<ContactPair> triggersNow;
    findTriggerPairs(triggersNow);
    std::vector<ContactPair> collisionsNow;
    if (simulate) {
        findCollisionPairs(collisionsNow);
    } else {
        for (const ContactPair& p : collisionPairs_)
            if (byId_[p.a] && byId_[p.b]) collisionsNow.push_back(p);
    }
    std::vector<ContactPair> exits, enters, touches;
    std::set_difference(triggerPairs_.begin(), triggerPairs_.end(), triggersNow.begin(),
                        triggersNow.end(), std::back_inserter(exits));
    std::set_difference(triggersNow.begin(), triggersNow.end(), triggerPairs_.begin(),
                        triggerPairs_.end(), std::back_inserter(enters));
    std::set_difference(collisionsNow.begin(), collisionsNow.end(), collisionPairs_.begin(),
                        collisionPairs_.end(), std::back_inserter(touches));
    triggerPairs_ = std::move(triggersNow);
    collisionPairs_ = std::move(collisionsNow);

    // 5. Hooks, both sides of each pair, in joining order: trigger exits, trigger enters,
    //    collision enters. A side destroyed meanwhile cannot be named, so its pair is skipped.
    //    A pair that ended because one side left the world (switched off, disabled, destroyed)
    //    is no exit: only shapes that move apart, or stop being a trigger, leave each other.
    for (auto& p : exits)
        if (p.objectA && p.objectB && inWorld(p.a) && inWorld(p.b)) {
            runtime_.sendTriggerExit(*p.objectA, *p.objectB);
            if (p.objectA && p.objectB) runtime_.sendTriggerExit(*p.objectB, *p.objectA);
        }
    for (auto& p : enters)
        if (p.objectA && p.objectB) {
            runtime_.sendTriggerEnter(*p.objectA, *p.objectB);
            if (p.objectA && p.objectB) runtime_.sendTriggerEnter(*p.objectB, *p.objectA);
        }
    for (auto& p : touches)
        if (p.objectA && p.objectB) {
            runtime_.sendCollisionEnter(*p.objectA, *p.objectB);
            if (p.objectA && p.objectB) runtime_.sendCollisionEnter(*p.objectB, *p.objectA);
        }
}

void PhysicsWorld::findTriggerPairs(std::vector<ContactPair>& out) {
    for (auto& e : colliders_) {
        if (e->role != Role::StaticTrigger && e->role != Role::BodyTrigger) continue;
        auto* ghost = static_cast<btGhostObject*>(e->co.get());
        for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            Participant* p = participantOf(other);
            if (!p || related(e->object, p->object)) continue;
            // Two triggers see each other: test the pair once.
            bool otherIsTrigger = p->role == Role::StaticTrigger || p->role == Role::BodyTrigger;
            if (otherIsTrigger && p->id < e->id) continue;
            // The broadphase only knows the bounds overlap; the contact test knows the shapes do.
            OverlapTest test;
            bullet_->world.contactPairTest(ghost, other, test);
            if (test.overlapping) out.push_back(makePair(*e, *p));
        }
    }
    sortUnique(out);
}

void PhysicsWorld::findCollisionPairs(std::vector<ContactPair>& out) {
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        Participant* a = participantOf(m->getBody0());
        Participant* b = participantOf(m->getBody1());
        if (!a || !b) continue;
        auto dynamicBody = [](Participant* p) {
            return p->role == Role::Body && static_cast<BodyEntry*>(p)->dynamic;
        };
        if (!dynamicBody(a) && !dynamicBody(b)) continue;
        ContactPair pair = makePair(*a, *b);
        // A pair starts to touch at a point of contact, and stays touching while Bullet keeps
        // points for it (within its margin), so resting bodies do not flicker in and out.
        bool touching = contains(collisionPairs_, pair);
        for (int k = 0; k < m->getNumContacts() && !touching; ++k)
            touching = m->getContactPoint(k).getDistance() <= 0;
        if (touching) out.push_back(std::move(pair));
    }
    sortUnique(out);
}

// ---------------------------------------------------------------------------------------------
// Queries and bodies.

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) {
    float length = direction.length();
    if (!(length > 1e-6f) || !(maxDistance > 0)) return false;
    // Moves and joins since the last step count for the ray; the next step still reports them.
    pendingChange_ = sync() || pendingChange_;
    Vector3 dir = direction / length;
    float reach = std::min(maxDistance, Physics::kMaxRayLength);
    btVector3 from = detail::toBullet(origin);
    btVector3 to = detail::toBullet(origin + dir * reach);
    detail::RayHit found;
    if (!detail::castRay(bullet_->broadphase, from, to, RayLayers(layerMask), found)) return false;
    Participant* p = participantOf(found.object);
    if (!p) return false;
    RaycastHit h;
    if (p->role == Role::Body) {
        auto* body = static_cast<BodyEntry*>(p);
        h.rigidbody = body->rigidbody;
        // Bullet names the compound's child hit; a single part needs no name.
        std::size_t child = body->solids.size() == 1 ? 0 : static_cast<std::size_t>(found.child);
        ColliderEntry* part = child < body->solids.size() ? body->solids[child] : body->solids[0];
        h.collider = part->collider;
    } else {
        h.collider = static_cast<ColliderEntry*>(p)->collider;
    }
    if (!h.collider) return false;
    h.point = detail::fromBullet(from.lerp(to, found.fraction));
    h.normal = detail::fromBullet(found.normal).normalized();
    h.distance = found.fraction * reach;
    hit = h;
    return true;
}

Vector3 PhysicsWorld::bodyVelocity(const Rigidbody& b) const {
    if (!b.entry_ || !b.entry_->dynamic) return {};
    return detail::fromBullet(b.entry_->co->getLinearVelocity());
}

void PhysicsWorld::setBodyVelocity(Rigidbody& b, Vector3 velocity) {
    if (!b.entry_ || !b.entry_->dynamic) return;
    b.entry_->co->setLinearVelocity(detail::toBullet(velocity));
    if (velocity != Vector3{}) b.entry_->co->activate(true);
}

bool PhysicsWorld::bodySleeping(const Rigidbody& b) const {
    return b.entry_ && b.entry_->dynamic && !b.entry_->co->isActive();
}

} // namespace engine
