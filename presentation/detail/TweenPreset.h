// What the tween presets share: the check of their duration field.
#pragma once

namespace engine {
class Component;
}

namespace presentation::detail {

/// The duration the preset's tweens get: a negative one is reported once, naming the element,
/// and played as 0 (the tweens jump to their end values).
float presetDuration(const engine::Component& preset, float duration);

} // namespace presentation::detail
