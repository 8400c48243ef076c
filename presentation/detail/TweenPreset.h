// What the tween presets share: the check of their duration field, and stopping what runs on
// their element's layout rectangle.
#pragma once

#include <cstdint>

namespace engine {
class Component;
}

namespace presentation::detail {

/// The duration the preset's tweens get: a negative one is reported once, naming the element,
/// and played as 0 (the tweens jump to their end values).
float presetDuration(const engine::Component& preset, float duration);

/// Stops, without completing, every tween on the preset's element's layout rectangle: its
/// Transform and its RectTransform if it has one (whoever started them). Tweens of other parts,
/// such as a CanvasGroup's alpha, keep running.
void stopLayoutTweens(const engine::Component& preset);

/// An id for the preset's own tweens that no other component ever has, not even one made later
/// at the same address (it is the preset's weak-handle identity).
std::uint64_t presetId(const engine::Component& preset);

} // namespace presentation::detail
