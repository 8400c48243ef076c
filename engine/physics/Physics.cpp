/*
 * Static entry points for game code, which look up the current runtime and forward to its
 * PhysicsWorld. Reads use find() and settle for a miss or a default when there is no world, while
 * setGravity() uses of().
 */
#include "engine/physics/Physics.h"

#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Runtime.h"

namespace engine {

// The object is reached through the collider, so a hit that was never filled in gives null.
GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

bool Physics::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    Runtime* rt = Runtime::currentOrNull();
    PhysicsWorld* world = rt ? PhysicsWorld::find(*rt) : nullptr;
    return world && world->raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Physics::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask);
}

Vector3 Physics::gravity() {
    Runtime* rt = Runtime::currentOrNull();
    PhysicsWorld* world = rt ? PhysicsWorld::find(*rt) : nullptr;
    // The fallback equals the gravity a world begins with, so the answer does not change when one
    // is made.
    return world ? world->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::setGravity(Vector3 gravity) {
    Runtime* rt = Runtime::currentOrNull();
    if (PhysicsWorld* world = rt ? PhysicsWorld::of(*rt) : nullptr) world->setGravity(gravity);
}

} // namespace engine
