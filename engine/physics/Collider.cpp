/*
 * Holds the values that define collision shapes and checks them before the physics world builds
 * anything. Setters store what they are given without judging it, and a collider with an entry_
 * then reports the change to the world. When the world rebuilds the object it calls
 * describeShape(), which either fills the parameters and returns an empty string or returns an
 * error text that keeps the collider out. The reflect() functions name the same fields for the
 * registry.
 */
#include "engine/physics/Collider.h"

#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/ColliderShape.h"
#include "engine/registry/Registry.h"

#include <cmath>
#include <sstream>

namespace engine {

namespace {

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string text(Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

// A stream prints -0.5 as "-0.5", where std::to_string would pad it to "-0.500000" in the error
// texts.
std::string text(float f) {
    std::ostringstream s;
    s << f;
    return s.str();
}

} // namespace

// The lookup uses find(), not of(), so tearing an object down does not bring a world into being.
// The world clears entry_ when it lets a collider go, so a second release is skipped.
Collider::~Collider() {
    // Normally onDisable has let go already; a collider freed without it must not leave the
    // world pointing at it.
    if (entry_)
        if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime()))
            w->colliderDisabled(*this);
}

void Collider::setIsTrigger(bool trigger) {
    // An unchanged flag returns early and spares the object a rebuild.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(Vector3 center) {
    center_ = center;
    shapeChanged();
}

void Collider::onEnable() {
    if (PhysicsWorld* w = PhysicsWorld::of(gameObject().runtime())) w->colliderEnabled(*this);
}

void Collider::onDisable() {
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime())) w->colliderDisabled(*this);
}

void Collider::shapeChanged() {
    // New values may be wrong in a new way, so the next failed check is allowed to log again.
    reportedBadData_ = false;
    if (!entry_) return;
    if (PhysicsWorld* w = PhysicsWorld::find(gameObject().runtime())) w->colliderChanged(*this);
}

// The template body can stay in this source file because the reflect() functions that instantiate
// it are here too; a use from another file would fail to link without an instantiation.
template <class T> void Collider::reflectCommon(ComponentBuilder<T>& t) {
    // Named through the base: a pointer to a base member is one of the derived type too.
    bool T::*isTrigger = &Collider::isTrigger_;
    Vector3 T::*center = &Collider::center_;
    t.field("isTrigger", isTrigger);
    t.field("center", center);
}

// Box.

void BoxCollider::setSize(Vector3 size) {
    size_ = size;
    shapeChanged();
}

std::string BoxCollider::describeShape(detail::ShapeParams& out) const {
    // This test must come first: comparisons with NaN are false, so a NaN side would slip past the
    // negative check below.
    if (!finite(center()) || !finite(size_)) return "center or size is not a finite number";
    // Zero sides pass; only negative ones are refused, so (1, -2, 1) returns "size (1, -2, 1) has
    // a negative side".
    if (size_.x < 0 || size_.y < 0 || size_.z < 0)
        return "size " + text(size_) + " has a negative side";
    // The output is filled only after the checks pass. The centre is not part of it; the world
    // reads center() itself.
    out.kind = detail::ShapeParams::Kind::Box;
    out.size = size_;
    return "";
}

void BoxCollider::reflect(ComponentBuilder<BoxCollider>& t) {
    reflectCommon(t);
    t.field("size", &BoxCollider::size_);
}

// Sphere.

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::string SphereCollider::describeShape(detail::ShapeParams& out) const {
    if (!finite(center()) || !std::isfinite(radius_))
        return "center or radius is not a finite number";
    if (radius_ < 0) return "radius " + text(radius_) + " is negative";
    out.kind = detail::ShapeParams::Kind::Sphere;
    out.radius = radius_;
    return "";
}

void SphereCollider::reflect(ComponentBuilder<SphereCollider>& t) {
    reflectCommon(t);
    t.field("radius", &SphereCollider::radius_);
}

// Capsule.

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    shapeChanged();
}

std::string CapsuleCollider::describeShape(detail::ShapeParams& out) const {
    if (!finite(center()) || !std::isfinite(radius_) || !std::isfinite(height_))
        return "center, radius or height is not a finite number";
    if (radius_ < 0) return "radius " + text(radius_) + " is negative";
    if (height_ < 0) return "height " + text(height_) + " is negative";
    // setDirection() stores whatever it gets, so a value such as 3 is caught here, before it can
    // be used as an axis.
    if (direction_ < 0 || direction_ > 2)
        return "direction " + std::to_string(direction_) + " is not an axis (0 X, 1 Y, 2 Z)";
    out.kind = detail::ShapeParams::Kind::Capsule;
    out.radius = radius_;
    out.height = height_;
    out.axis = direction_;
    return "";
}

void CapsuleCollider::reflect(ComponentBuilder<CapsuleCollider>& t) {
    reflectCommon(t);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
}

// Mesh.

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Both arrays are replaced before the single report, because the indices only make sense
    // against their own vertices.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

std::string MeshCollider::describeShape(detail::ShapeParams& out) const {
    if (!finite(center())) return "center is not a finite number";
    // Seven indices leave one over after two triangles and are refused, as is an empty list.
    if (triangles_.empty() || triangles_.size() % 3 != 0)
        return "triangles holds " + std::to_string(triangles_.size()) +
               " indices; a mesh needs at least one triangle, three indices each";
    for (const Vector3& v : vertices_)
        if (!finite(v)) return "a vertex is not a finite number";
    // With 4 vertices the valid indices are 0 to 3. An empty vertex list fails here too, since at
    // least three indices exist by now.
    for (int i : triangles_)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices_.size())
            return "triangle index " + std::to_string(i) + " is outside the " +
                   std::to_string(vertices_.size()) + " vertices";
    out.kind = detail::ShapeParams::Kind::Mesh;
    // These point at the collider's own arrays without copying them, so they must not be used
    // after setMesh() or the collider's end.
    out.vertices = &vertices_;
    out.triangles = &triangles_;
    out.convex = convex_;
    return "";
}

void MeshCollider::reflect(ComponentBuilder<MeshCollider>& t) {
    reflectCommon(t);
    t.field("vertices", &MeshCollider::vertices_);
    t.field("triangles", &MeshCollider::triangles_);
    t.field("convex", &MeshCollider::convex_);
}

} // namespace engine
