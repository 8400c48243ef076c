/*
 * Turns a collider's parameters into a Bullet shape with the world scale baked into its
 * dimensions, so no scaling is set on the shape itself. buildShape drops the sign of the scale and
 * picks a builder by kind; boxes, spheres and capsules carry their own numbers. A triangle mesh
 * instead reads arrays held in the same BuiltShape, so that type controls the order in which its
 * parts are freed and replaced.
 */
#include "engine/physics/detail/ColliderShape.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace engine::detail {

BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() {
    // The shape reads the mesh, which reads the arrays: free in that order.
    shape.reset();
    mesh.reset();
}
// Moving leaves the internal pointers valid: the vectors hand over their heap buffers and the mesh
// object keeps its address.
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&& o) noexcept {
    shape.reset();
    mesh = std::move(o.mesh);
    vertices = std::move(o.vertices);
    indices = std::move(o.indices);
    shape = std::move(o.shape);
    return *this;
}

namespace {

// Bullet's usual margin: it rounds edges and corners inward, keeping the faces where they are.
constexpr float kMargin = 0.04f;

Vector3 absolute(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::unique_ptr<btCollisionShape> box(Vector3 size, Vector3 scale) {
    btVector3 half(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f);
    auto shape = std::make_unique<btBoxShape>(half);
    // A thin box keeps a margin it can hold, or its inner box would turn inside out.
    float smallest = std::min({half.x(), half.y(), half.z()});
    // For a side of 0.1 the half extent is 0.05, so the margin drops to 0.025. setMargin keeps the
    // outer size.
    shape->setMargin(std::min(kMargin, smallest * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> capsule(float radius, float height, int axis, Vector3 scale) {
    float s[3] = {scale.x, scale.y, scale.z};
    float along = s[axis];
    // The caps must stay round, so the larger cross scale wins. Radius 0.5, height 2, axis 1 and
    // scale (1, 3, 2) give r = 0.5 * 2 = 1 and a straight part of 6 - 2 = 4. A capsule shorter
    // than its caps becomes a sphere.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = radius * across;
    // Bullet's height is the straight part between the caps.
    float straight = std::max(0.0f, height * along - 2 * r);
    switch (axis) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
        return std::make_unique<btCapsuleShape>(r, straight);
    }
}

void mesh(BuiltShape& out, const ShapeParams& p, Vector3 scale, bool convex) {
    const auto& verts = *p.vertices;
    out.vertices.reserve(verts.size() * 3);
    for (const Vector3& v : verts) {
        out.vertices.push_back(v.x * scale.x);
        out.vertices.push_back(v.y * scale.y);
        out.vertices.push_back(v.z * scale.z);
    }
    if (convex) {
        // The hull copies the points, so it does not depend on out.vertices afterwards.
        auto hull = std::make_unique<btConvexHullShape>(
            out.vertices.data(), static_cast<int>(verts.size()), 3 * sizeof(float));
        hull->setMargin(0); // a hull's margin would grow it outward
        out.shape = std::move(hull);
        return;
    }
    out.indices = *p.triangles;
    // Holds raw pointers into out.indices and out.vertices, so neither may be resized while the
    // shape lives.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(out.indices.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(verts.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertices.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.mesh = std::make_unique<btTriangleIndexVertexArray>();
    out.mesh->addIndexedMesh(part, PHY_INTEGER);
    // The constructor builds its tree from the triangles, so the mesh must be filled first.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
}

} // namespace

BuiltShape buildShape(const ShapeParams& p, Vector3 worldScale, bool mustBeConvex) {
    BuiltShape out;
    Vector3 scale = absolute(worldScale);
    switch (p.kind) {
    case ShapeParams::Kind::Box:
        out.shape = box(p.size, scale);
        break;
    case ShapeParams::Kind::Sphere:
        // A sphere cannot stretch: radius 0.5 at scale (1, -2, 1) becomes 1.
        out.shape =
            std::make_unique<btSphereShape>(p.radius * std::max({scale.x, scale.y, scale.z}));
        break;
    case ShapeParams::Kind::Capsule:
        out.shape = capsule(p.radius, p.height, p.axis, scale);
        break;
    case ShapeParams::Kind::Mesh:
        mesh(out, p, scale, p.convex || mustBeConvex);
        break;
    }
    return out;
}

} // namespace engine::detail
