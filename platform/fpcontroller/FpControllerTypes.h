// The first-person controller's components for scene files.
#pragma once

namespace engine {
class Registry;
}

namespace platform {

/// Registers "FirstPersonPlayer", "FirstPersonCamera", "SpawnManager", "LegsModel", "Door",
/// "DoorKey" and "Zimbrel_ItemPickup".
void registerFpControllerTypes(engine::Registry& registry);

} // namespace platform
