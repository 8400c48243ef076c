/*
 * Helpers the tween presets share on activation: a checked duration, an id that marks a preset's
 * own tweens, and a stop for the tweens on an object's transform and layout rectangle.
 */
#include "presentation/detail/TweenPreset.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"

#include <sstream>

namespace presentation::detail {

float presetDuration(const engine::Component& preset, float duration) {
    // A NaN also fails this test, so it is reported and becomes 0.
    if (duration >= 0) return duration;
    std::ostringstream value;
    value << duration;
    engine::Log::error(preset.describe() + ": duration is " + value.str() +
                       "; a tween cannot last a negative time, so it plays as 0 s");
    return 0;
}

std::uint64_t presetId(const engine::Component& preset) {
    // Slot in the upper 32 bits, generation in the lower: slot 2, generation 3 gives 0x200000003.
    return (std::uint64_t{preset.handleSlot()} << 32) | preset.handleGeneration();
}

void stopLayoutTweens(const engine::Component& preset) {
    platform::tween::stopTweensOf(preset.transform());
    if (auto* rect = preset.gameObject().getComponent<engine::RectTransform>())
        platform::tween::stopTweensOf(*rect);
}

} // namespace presentation::detail
