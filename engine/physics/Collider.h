// Colliders: the shapes an object has in the physics world. A solid collider blocks ray casts
// and bodies; a trigger only reports what enters and leaves it. Without a Rigidbody on the
// same object a collider is static; with one it is part of that body.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;
class PhysicsWorld;
namespace detail {
struct ColliderEntry;
struct ShapeParams;
} // namespace detail

/// The family's shared part: solid or trigger, and the shape's offset from the object's origin.
/// Sizes are in the object's local units (its world scale applies); the object's layer is the
/// collider's layer for ray casts.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    void onEnable() override;
    void onDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other)
        : Component(other), isTrigger_(other.isTrigger_), center_(other.center_) {}

    /// Setters call this: the world rebuilds the shape at its next step or query.
    void shapeChanged();
    /// The shape, or an error text naming the bad field when the data cannot make one.
    virtual std::string describeShape(detail::ShapeParams& out) const = 0;

    template <class T> static void reflectCommon(ComponentBuilder<T>& t);

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vector3 center_;
    // World-side state; a copy starts without any.
    detail::ColliderEntry* entry_ = nullptr;
    std::uint32_t physicsId_ = 0;
    bool reportedBadData_ = false;
};

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);

    static void reflect(ComponentBuilder<BoxCollider>& t);

private:
    std::string describeShape(detail::ShapeParams& out) const override;
    Vector3 size_ = Vector3::one();
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void reflect(ComponentBuilder<SphereCollider>& t);

private:
    std::string describeShape(detail::ShapeParams& out) const override;
    float radius_ = 0.5f;
};

/// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height` is end to end,
/// caps included, so a height under twice the radius leaves a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    static void reflect(ComponentBuilder<CapsuleCollider>& t);

private:
    std::string describeShape(detail::ShapeParams& out) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh given as vertices and index triples. Static and kinematic meshes collide as
/// triangles (two-sided); on a dynamic body, or with `convex` set, the mesh's convex hull is
/// used instead.
class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

    static void reflect(ComponentBuilder<MeshCollider>& t);

private:
    std::string describeShape(detail::ShapeParams& out) const override;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

} // namespace engine
