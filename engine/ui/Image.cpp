/*
 * Decides which points of an image are shown and how large it is. showsPoint() settles the plain
 * cases first, then either compares one coordinate with the fill or measures the point's angle
 * inside the sweep radialSweep() describes. Size comes from the RectTransform when the object has
 * one and from size_ otherwise, and setNativeSize() writes to whichever of the two size() reads.
 */
#include "engine/ui/Image.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float clamp01(float v) {
    // NaN is caught first because std::clamp would hand it back unchanged.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

/// A radial fill: its centre, the direction the sweep starts in, and the full sweep in radians.
struct Sweep {
    Vector2 centre;
    Vector2 start;
    float full;
};

// The start directions below are the clockwise ones; counter-clockwise sweeps start along the
// other edge of the same corner or side.
Sweep radialSweep(FillMethod method, int origin, bool clockwise) {
    // Centres are in uv units with y upwards, and origin indexes tables of four, so the caller
    // must pass 0..3.
    constexpr float pi = std::numbers::pi_v<float>;
    switch (method) {
    case FillMethod::Radial90: {
        static const Vector2 corner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const Vector2 cw[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
        // Each sweep stays inside the rectangle: from the bottom left corner, clockwise starts
        // upwards and ends to the right, counter-clockwise the reverse.
        static const Vector2 ccw[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        return {corner[origin], clockwise ? cw[origin] : ccw[origin], pi / 2};
    }
    case FillMethod::Radial180: {
        static const Vector2 edge[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const Vector2 cw[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
        static const Vector2 ccw[4] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
        return {edge[origin], clockwise ? cw[origin] : ccw[origin], pi};
    }
    default: {
        // One table serves both directions, since a full turn starts and ends on the same ray.
        static const Vector2 toward[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        return {{0.5f, 0.5f}, toward[origin], 2 * pi};
    }
    }
}

} // namespace

// Scene files write the field directly, so the read clamps too.
float Image::fillAmount() const {
    return clamp01(fillAmount_);
}
void Image::setFillAmount(float amount) {
    fillAmount_ = clamp01(amount);
}

bool Image::showsPoint(Vector2 uv) const {
    if (type_ != ImageType::Filled) return true;
    float fill = fillAmount();
    if (fill <= 0) return false;
    if (fill >= 1) return true;
    // Keeps a stray origin from reading past the direction tables.
    int origin = fillOrigin_ >= 0 && fillOrigin_ <= 3 ? fillOrigin_ : 0;
    switch (fillMethod_) {
    case FillMethod::Horizontal:
        // At fill 0.25, origin 1 shows uv.x from 0.75 up and other origins show uv.x up to 0.25.
        return origin == 1 ? uv.x >= 1 - fill : uv.x <= fill;
    case FillMethod::Vertical:
        return origin == 1 ? uv.y >= 1 - fill : uv.y <= fill;
    default: {
        Sweep s = radialSweep(fillMethod_, origin, fillClockwise_);
        Vector2 v = uv - s.centre;
        // The centre itself has no angle, so it counts as shown for any fill above 0.
        if (v.x == 0 && v.y == 0) return true;
        // Cross and dot give the signed angle from the start direction, counter-clockwise
        // positive; negating the cross makes clockwise positive. With a clockwise Radial360 from
        // the top at fill 0.25, uv (0.75, 0.75) has cross -0.25 and dot 0.25, so its angle is
        // pi/4, within the pi/2 limit. Its mirror (0.25, 0.75) gives -pi/4, which wraps to 7pi/4
        // and is hidden.
        float cross = s.start.x * v.y - s.start.y * v.x;
        float dot = s.start.x * v.x + s.start.y * v.y;
        float angle = std::atan2(fillClockwise_ ? -cross : cross, dot); // -pi..pi
        if (angle < 0) angle += 2 * std::numbers::pi_v<float>;
        // Angles are taken in uv space, so on a rectangle that isn't square an eighth of a full
        // turn still ends at a corner.
        return angle <= fill * s.full;
    }
    }
}

Vector2 Image::size() const {
    auto* rt = gameObject().getComponent<RectTransform>();
    return rt ? rt->rect().size : size_;
}

void Image::setNativeSize() {
    if (!sprite_) return;
    auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) {
        size_ = sprite_->size;
        return;
    }
    // Must collapse the span, or the parent's size would be added: with anchors 0..1 in a parent
    // 400 wide, a 64 wide sprite would come out 464 wide.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta(sprite_->size);
}

void Image::reflect(ComponentBuilder<Image>& t) {
    t.field("sprite", &Image::sprite_);
    t.field("type", &Image::type_);
    t.field("fillMethod", &Image::fillMethod_);
    t.field("fillOrigin", &Image::fillOrigin_);
    t.field("fillClockwise", &Image::fillClockwise_);
    t.field("fillAmount", &Image::fillAmount_);
    t.field("raycastTarget", &Image::raycastTarget_);
    t.field("color", &Image::color_);
    t.field("size", &Image::size_);
    t.method("SetNativeSize", &Image::setNativeSize);
}

void Image::reflectEnums(Registry& r) {
    r.enumeration<ImageType>("ImageType",
                             {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.enumeration<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial90", FillMethod::Radial90},
                                             {"Radial180", FillMethod::Radial180},
                                             {"Radial360", FillMethod::Radial360}});
}

} // namespace engine
