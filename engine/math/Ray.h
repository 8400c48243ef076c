// A ray: an origin and a unit direction.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

/// A rectangle: corner (x, y) and size; cameras give their viewport in screen fractions.
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine
