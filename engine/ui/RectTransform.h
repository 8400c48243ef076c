// An interface element's layout rectangle, placed against its parent's rectangle the usual way:
// two anchors (fractions of the parent's rectangle), a pivot (a fraction of its own), the pivot's
// offset from the anchors (`anchoredPosition`) and the size beyond the anchors' span
// (`sizeDelta`). Where that lands on the screen is the canvas's business (UiLayout.h); the
// object's local z is its depth and its local scale scales it about the pivot.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;

class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 anchor) { anchorMin_ = anchor; }
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 anchor) { anchorMax_ = anchor; }
    Vector2 pivot() const { return pivot_; }
    void setPivot(Vector2 pivot) { pivot_ = pivot; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 size) { sizeDelta_ = size; }

    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
    /// The anchored position with the object's local z as depth.
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vector3 position);

    /// The rectangle in its own units, relative to its pivot, inside a parent rectangle of
    /// `parentSize` (the anchors' span plus sizeDelta).
    Rect rectIn(Vector2 parentSize) const;
    /// Where the pivot sits in the parent's units (relative to the parent's pivot), inside the
    /// parent rectangle `parent` (also relative to the parent's pivot).
    Vector2 pivotIn(const Rect& parent) const;

    /// The rectangle as laid out now (relative to the pivot); without a canvas above it, as if
    /// its parent were a rectangle of zero size.
    Rect rect() const;

    /// The pivot's place in interface world space: screen pixels of the canvas plane, origin
    /// bottom left, z the depth. Objects outside any canvas report their transform's position.
    Vector3 worldPosition() const;
    /// Moves the pivot there (changes anchoredPosition and the local depth).
    void setWorldPosition(Vector3 position);
    /// A point given relative to the pivot, in interface world space.
    Vector3 localPointToWorld(Vector2 local) const;

    static void reflect(ComponentBuilder<RectTransform>& t);

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

} // namespace engine
