// The on-screen look area: a drag over it sets the axes "Mouse X" and "Mouse Y" (by default)
// to the finger's movement in the frame times `sensitivity`, as a desktop pointer's movement
// would, and back to 0 in a frame in which the finger does not move. The axes change from the
// frame after the movement, as all fed input does.
//
// What it leaves out: several fingers on one area (the input layer has one pointer).
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"

#include <string>

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class TouchLookArea : public engine::Component, public engine::DragHandler {
public:
    /// Axis units per pixel of finger movement.
    float sensitivity = 0.1f;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    void onDrag(const engine::PointerEventData& data) override;
    void update() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<TouchLookArea>& t);

private:
    engine::Vector2 moved_;
    // Only a value this area fed is taken back, so a desktop pointer's axes are left alone.
    bool fed_ = false;
};

} // namespace platform
