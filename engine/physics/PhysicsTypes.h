// The physics components scene files use.
#pragma once

namespace engine {

class Registry;

/// Registers "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider" and "Rigidbody".
void registerPhysicsTypes(Registry& registry);

} // namespace engine
