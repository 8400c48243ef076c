#include "engine/ui/CanvasGroup.h"

#include "engine/registry/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

// Scene files write the field directly, so the read clamps too.
float CanvasGroup::alpha() const {
    return clamp01(alpha_);
}
void CanvasGroup::setAlpha(float alpha) {
    alpha_ = clamp01(alpha);
}

void CanvasGroup::reflect(ComponentBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha_);
}

} // namespace engine
