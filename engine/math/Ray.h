// A ray: an origin and a unit direction.
#pragma once

#include "engine/math/Vector.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

} // namespace engine
