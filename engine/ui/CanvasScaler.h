// How a canvas's units grow with the screen. Constant pixel size keeps one factor; scale with
// screen size compares the screen with the reference resolution the interface was laid out for,
// blending the width and height ratios by `matchWidthOrHeight` (0 follows the width, 1 the
// height) on a logarithmic scale, so a screen twice as wide and half as high at 0.5 keeps 1.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;
class Registry;

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    void setUiScaleMode(ScaleMode mode) { uiScaleMode_ = mode; }
    Vector2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vector2 r) { referenceResolution_ = r; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = match; }
    void setScaleFactor(float factor) { scaleFactor_ = factor; }

    /// Screen pixels per canvas unit on a screen of `screen` pixels; never zero or negative
    /// (a bad reference resolution or factor falls back to 1).
    float scaleFactorFor(Vector2 screen) const;

    static void reflect(ComponentBuilder<CanvasScaler>& t);
    static void reflectEnums(Registry& r);

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1;
    Vector2 referenceResolution_{800, 600};
    float matchWidthOrHeight_ = 0;
};

} // namespace engine
