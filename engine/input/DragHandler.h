// Pointer drags as components receive them: a component that implements DragHandler gets the
// begin, each movement and the end of a drag that starts on its object (or on an object below
// it that has no receiver of its own).
#pragma once

#include "engine/math/Vector.h"

namespace engine {

/// One pointer event of a drag, in screen pixels (origin bottom left).
struct PointerEventData {
    Vector2 position;      // where the pointer is now
    Vector2 delta;         // movement since the previous event of this drag
    Vector2 pressPosition; // where the drag began
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEventData& /*data*/) {}
    virtual void onDrag(const PointerEventData& /*data*/) {}
    virtual void onEndDrag(const PointerEventData& /*data*/) {}
};

} // namespace engine
