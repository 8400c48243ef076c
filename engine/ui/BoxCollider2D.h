// A flat box for overlap tests between interface elements (a dragged item and its target area)
// or flat objects of the 3D world. Its world bounds follow the object: on an interface element,
// the element's pivot and scale in interface world space (screen pixels of the canvas plane,
// UiLayout.h); elsewhere, the transform's position and scale. It has no depth, so two boxes
// overlap when their flat rectangles do, whatever their depths.
#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;

class BoxCollider2D : public Component {
public:
    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 offset) { offset_ = offset; }
    Vector2 size() const { return size_; }
    void setSize(Vector2 size) { size_ = size; }

    /// The box in world space (z size 0, at z 0); negative sizes count as their magnitude.
    Bounds bounds() const;
    /// Both boxes enabled and their bounds intersect (touching edges count).
    bool overlaps(const BoxCollider2D& other) const;

    static void reflect(ComponentBuilder<BoxCollider2D>& t);

private:
    Vector2 offset_;
    Vector2 size_{1, 1};
};

} // namespace engine
