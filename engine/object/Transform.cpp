/*
 * Composes world position, rotation and scale on demand by walking parent_ up to the root; nothing
 * is cached, so a read costs the depth of the chain. World setters convert into the parent's
 * space, store local values and call touch(). setParent() keeps parent_ and the parent's children_
 * mirroring each other, along with scene membership and activation.
 */
#include "engine/object/Transform.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace engine {

Vector3 Transform::position() const {
    Vector3 p = localPosition_;
    // On entering a pass, p is in the local space of t. A local x of 1 under an unrotated parent
    // at x 10 with scale 2 becomes 1 * 2 + 10 = 12.
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->localRotation_ * scale(t->localScale_, p) + t->localPosition_;
    return p;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    // The parent's rotation goes on the left: quaternion products do not commute, and the child's
    // own turn applies first.
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = scale(t->localScale_, s);
    return s;
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return rotation() * scale(lossyScale(), local) + position();
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    Vector3 d = rotation().inverse() * (world - position());
    Vector3 s = lossyScale();
    // A zero scale flattens its axis and cannot be undone, so it yields 0; an offset of 4 under
    // scale 2 gives 2.
    auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(Quaternion q) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touch();
}

void Transform::lookAt(Vector3 worldTarget) {
    Vector3 d = worldTarget - position();
    if (d.length() > 1e-6f) setRotation(Quaternion::lookRotation(d));
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject().scene();
        return s ? std::max(0, s->rootIndexOf(gameObject())) : 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The list is one shorter after the erase, so its size is the last valid slot: among three
    // children, index 99 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Transform* Transform::find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this, so a transform counts as its own child; setParent() relies on that
    // to refuse itself as parent.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    GameObject& go = gameObject();
    if (parent && parent->isChildOf(*this)) {
        Log::error("Cannot parent " + go.path() + " under its own descendant " +
                   parent->gameObject().path());
        return;
    }
    // World values are read before parent_ changes, since afterwards the same calls would go
    // through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = go.activeInHierarchy_;

    Runtime& rt = go.runtime();
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
    } else {
        rt.removeFromScene(go);
    }
    parent_ = parent;
    touch(); // a new parent moves it in the world unless its world values are kept
    if (parent) {
        parent->children_.push_back(this);
        rt.addToScene(go, *parent->gameObject().scene());
    } else {
        // The old parent was non-null here, as equal parents returned above, so removeFromScene()
        // has not run and the object can stay in its scene.
        rt.addToScene(go, go.scene() ? *go.scene() : rt.scenes().targetScene());
    }

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under parent scale 2 stores 3; a zero parent scale keeps the world value
        // as the local one.
        auto safe = [](float v, float by) { return by != 0 ? v / by : v; };
        localScale_ = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y),
                       safe(worldScale.z, ps.z)};
    }

    if (!go.live_ || go.destroyPending_) return;
    bool nowActive = go.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (nowActive && !wasActive)
        go.activateTree();
    else if (!nowActive && wasActive)
        go.deactivateTree();
}

} // namespace engine
