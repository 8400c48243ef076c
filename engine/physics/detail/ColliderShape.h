// Bullet shapes made from a collider's fields at its object's world scale. The collider checks
// its own data (ShapeParams); this only builds what passed.
#pragma once

#include "engine/math/Vector.h"

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace engine::detail {

struct ShapeParams {
    enum class Kind { Box, Sphere, Capsule, Mesh } kind = Kind::Box;
    Vector3 size;     // box: full size along each local axis
    float radius = 0; // sphere, capsule
    float height = 0; // capsule: end to end
    int axis = 1;     // capsule: 0 X, 1 Y, 2 Z
    const std::vector<Vector3>* vertices = nullptr;
    const std::vector<int>* triangles = nullptr;
    bool convex = false; // mesh: its convex hull instead of its triangles
};

/// A shape and the data it points into (a triangle mesh reads its vertices in place).
struct BuiltShape {
    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> mesh;
    std::vector<float> vertices;
    std::vector<int> indices;
};

/// `scale` is the object's world scale (its sign is ignored). A mesh becomes its convex hull
/// when `mustBeConvex` (dynamic bodies cannot collide as triangles).
BuiltShape buildShape(const ShapeParams& params, Vector3 scale, bool mustBeConvex);

} // namespace engine::detail
