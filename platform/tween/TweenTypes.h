// Registers the tweening library's enumerations (ease curves, rotation and loop modes) so that
// scene files can name them.
#pragma once

namespace engine {
class Registry;
}

namespace platform::tween {

/// Registers "Ease", "RotateMode" and "LoopType".
void registerTweenTypes(engine::Registry& registry);

} // namespace platform::tween
