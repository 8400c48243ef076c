// Transforms: local position, rotation and scale, a parent and ordered children;
// world values are composed through the parents.
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    /// Copies the local values only; the copy has no parent or children of its own yet.
    Transform(const Transform& o)
        : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_),
          localScale_(o.localScale_) {}

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        touch();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q.normalized();
        touch();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 degrees) {
        localRotation_ = Quaternion::euler(degrees);
        touch();
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        touch();
    }

    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    void translate(Vector3 worldOffset) { setPosition(position() + worldOffset); }
    void rotate(Vector3 eulerDegrees) {
        setLocalRotation(localRotation_ * Quaternion::euler(eulerDegrees));
    }
    void lookAt(Vector3 worldTarget);

    Transform* parent() const { return parent_; }
    /// Re-parents; keeps the world position, rotation and scale unless told otherwise. Changes
    /// of the object's hierarchy state run onEnable/onDisable below it.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    /// A descendant by name, or by a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& ancestor) const;

    /// Moves are stamped from one counter shared by every transform: a stamp is newer than
    /// another when it was made later. Readers that mirror transforms (physics) compare stamps
    /// along the parent chain to find what game code moved, without reading every transform.
    std::uint64_t changeStamp() const { return changeStamp_; }
    /// The newest stamp of all: unchanged means no transform anywhere moved since.
    static std::uint64_t latestChangeStamp() { return s_latestChange; }

private:
    friend class Runtime;
    friend class GameObject;

    void touch() { changeStamp_ = ++s_latestChange; }

    // One thread runs game code, so a plain counter serves.
    static inline std::uint64_t s_latestChange = 0;
    std::uint64_t changeStamp_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace engine
