#include "engine/ui/CanvasScaler.h"

#include "engine/registry/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::scaleFactorFor(Vector2 screen) const {
    auto usable = [](float f) { return std::isfinite(f) && f > 0 ? f : 1.0f; };
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return usable(scaleFactor_);
    Vector2 ref = referenceResolution_;
    if (!(ref.x > 0 && ref.y > 0) || !(screen.x > 0 && screen.y > 0)) return 1;
    float match = std::isnan(matchWidthOrHeight_) ? 0 : std::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    // Blending the logarithms keeps the factor between the two ratios and symmetric: halving
    // one side and doubling the other at 0.5 leaves the interface at its reference size.
    float logWidth = std::log2(screen.x / ref.x);
    float logHeight = std::log2(screen.y / ref.y);
    return usable(std::exp2(logWidth + (logHeight - logWidth) * match));
}

void CanvasScaler::reflect(ComponentBuilder<CanvasScaler>& t) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode_);
    t.field("scaleFactor", &CanvasScaler::scaleFactor_);
    t.field("referenceResolution", &CanvasScaler::referenceResolution_);
    t.field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
}

void CanvasScaler::reflectEnums(Registry& r) {
    r.enumeration<ScaleMode>("ScaleMode",
                             {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                              {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
}

} // namespace engine
