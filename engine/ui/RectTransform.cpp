/*
 * Turns anchors, pivot and offsets into rectangles and positions. rectIn() and pivotIn() are pure
 * arithmetic against a given parent; rect(), localPointToWorld() and setWorldPosition() ask the
 * layout for the current placement and fall back to a zero-sized parent or the plain transform
 * when there is none. Depth is kept in the transform's local z, not in this component.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
Vector2 times(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
} // namespace

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vector3 position) {
    anchoredPosition_ = {position.x, position.y};
    // Read back first so that the transform's own x and y survive the write.
    Vector3 local = transform().localPosition();
    local.z = position.z;
    transform().setLocalPosition(local);
}

Rect RectTransform::rectIn(Vector2 parentSize) const {
    // Anchors 0..1 in a parent 400 wide with sizeDelta -20 give a width of 380; a pivot of 0.5
    // then puts the left edge at -190.
    Vector2 size = times(anchorMax_ - anchorMin_, parentSize) + sizeDelta_;
    return {times(pivot_, size) * -1.0f, size};
}

Vector2 RectTransform::pivotIn(const Rect& parent) const {
    Vector2 lo = parent.min + times(anchorMin_, parent.size);
    Vector2 hi = parent.min + times(anchorMax_, parent.size);
    // The pivot also picks the reference point between the anchors: with anchors at -200 and 200,
    // a pivot of 0.25 starts from -100 before the offset is added.
    return lo + times(hi - lo, pivot_) + anchoredPosition_;
}

Rect RectTransform::rect() const {
    if (auto p = placeElement(gameObject())) return p->rect;
    return rectIn({0, 0});
}

Vector3 RectTransform::worldPosition() const {
    return localPointToWorld({0, 0});
}

Vector3 RectTransform::localPointToWorld(Vector2 local) const {
    auto p = placeElement(gameObject());
    if (!p) return transform().position() + Vector3{local.x, local.y, 0};
    Vector2 s = p->toScreen(local);
    return {s.x, s.y, p->depth};
}

void RectTransform::setWorldPosition(Vector3 position) {
    auto parent = placeParentOf(gameObject());
    if (!parent) {
        transform().setPosition(position);
        return;
    }
    // The pivot lands on the point: invert the parent's mapping, then take away the anchors.
    Vector2 inParent = parent->toLocal({position.x, position.y});
    // pivotIn() includes the present offset, so it is taken out again. If the anchors alone give
    // -100 and the target is 30, the new offset is 130.
    Vector2 anchorsOnly = pivotIn(parent->rect) - anchoredPosition_;
    anchoredPosition_ = inParent - anchorsOnly;
    Vector3 local = transform().localPosition();
    // Local z is relative to the parent: depth 5 under a parent at depth 2 stores 3.
    local.z = position.z - parent->depth;
    transform().setLocalPosition(local);
}

void RectTransform::reflect(ComponentBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin_);
    t.field("anchorMax", &RectTransform::anchorMax_);
    t.field("pivot", &RectTransform::pivot_);
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.field("sizeDelta", &RectTransform::sizeDelta_);
}

} // namespace engine
