// The touch-input layer's components for scene files.
#pragma once

namespace engine {
class Registry;
}

namespace platform {

/// Registers "TouchStick", "TouchLookArea" and "TouchKeyButton".
void registerTouchInputTypes(engine::Registry& registry);

} // namespace platform
