// A rectangle in a plane: screen and viewport areas, interface rectangles.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// A rectangle by its lower-left corner and size.
struct Rect {
    Vector2 min;
    Vector2 size;

    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    /// Edges count as inside, so neighbouring buttons never leave a gap between them.
    bool contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

} // namespace engine
