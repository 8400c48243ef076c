/*
 * Hands the collider components and Rigidbody to the given registry; a new physics component needs
 * its own line here to be registered with them.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/Registry.h"

namespace engine {

void registerPhysicsTypes(Registry& registry) {
    CRINDLE_COMPONENT(registry, BoxCollider);
    CRINDLE_COMPONENT(registry, SphereCollider);
    CRINDLE_COMPONENT(registry, CapsuleCollider);
    CRINDLE_COMPONENT(registry, MeshCollider);
    CRINDLE_COMPONENT(registry, Rigidbody);
}

} // namespace engine
