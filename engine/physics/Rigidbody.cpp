/*
 * Keeps a body's settings and passes changes on to the runtime's PhysicsWorld, which does the
 * simulating. Setters store the value first, then notify the world only while entry_ is set.
 * Enabling may create the world; every other path only looks up an existing one.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/registry/Registry.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime())) w->bodyDisabled(*this);
}

void Rigidbody::changed() {
    if (!entry_) return;
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime())) w->bodyChanged(*this);
}

void Rigidbody::setMass(float mass) {
    mass_ = mass;
    changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same mode again returns early, so the world is not notified.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    changed();
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    changed();
}

Vector3 Rigidbody::velocity() const {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime()))
            return w->bodyVelocity(*this);
    // Without an entry a kinematic body reads zero, yet velocity_ is kept: store (0, 5, 0), turn
    // kinematic off, and it reads (0, 5, 0).
    return isKinematic_ ? Vector3{} : velocity_;
}

void Rigidbody::setVelocity(Vector3 velocity) {
    velocity_ = velocity;
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime()))
            w->setBodyVelocity(*this, velocity);
}

void Rigidbody::addForce(Vector3 force) {
    // Calls add up: (0, 10, 0) twice leaves (0, 20, 0) pending.
    pendingForce_ += force;
}

bool Rigidbody::isSleeping() const {
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime()))
            return w->bodySleeping(*this);
    return false;
}

void Rigidbody::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(gameObject().runtime())) w->bodyEnabled(*this);
}

void Rigidbody::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime())) w->bodyDisabled(*this);
    // Drops unused force so it cannot act after a later enable.
    pendingForce_ = {};
}

void Rigidbody::reflect(ComponentBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("freezeRotation", &Rigidbody::freezeRotation_);
    t.field("constantForce", &Rigidbody::constantForce_);
    t.field("velocity", &Rigidbody::velocity_);
}

} // namespace engine
