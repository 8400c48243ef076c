#include "presentation/detail/TweenPreset.h"

#include "engine/log/Log.h"
#include "engine/object/Component.h"

#include <sstream>

namespace presentation::detail {

float presetDuration(const engine::Component& preset, float duration) {
    if (duration >= 0) return duration;
    std::ostringstream value;
    value << duration;
    engine::Log::error(preset.describe() + ": duration is " + value.str() +
                       "; a tween cannot last a negative time, so it plays as 0 s");
    return 0;
}

} // namespace presentation::detail
