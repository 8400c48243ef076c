// Pointer presses as components receive them: a component that implements PressHandler gets the
// press on its object (or on an object below it with no receiver of its own), and the release of
// that same press wherever the pointer is by then.
#pragma once

#include "engine/input/DragHandler.h"

namespace engine {

class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void onPointerDown(const PointerEventData& /*data*/) {}
    virtual void onPointerUp(const PointerEventData& /*data*/) {}
};

} // namespace engine
