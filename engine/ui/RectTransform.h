// An interface element's layout rectangle: its position relative to its anchors, in interface
// units. The front-end lays elements out from it; its depth is the object's local z.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Component.h"

namespace engine {

template <class T> class ComponentBuilder;

class RectTransform : public Component {
public:
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 position) { anchoredPosition_ = position; }
    /// The anchored position with the object's local z as depth.
    Vector3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vector3 position);

    static void reflect(ComponentBuilder<RectTransform>& t);

private:
    Vector2 anchoredPosition_;
};

} // namespace engine
