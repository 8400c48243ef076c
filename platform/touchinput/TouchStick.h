// The on-screen stick: a drag on its object sets the axes "Horizontal" and "Vertical" (by
// default) to the finger's offset from where it went down, over `radius` pixels, each in
// -1..1 with the whole offset at most 1 long; letting go, or the stick going away, sets both
// back to 0. The axes change from the frame after the drag event, as all fed input does.
//
// What it leaves out: drawing the stick's knob, and a stick that moves to where the finger
// lands.
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/object/Component.h"

#include <string>

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class TouchStick : public engine::Component, public engine::DragHandler {
public:
    float radius = 100;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    void onDrag(const engine::PointerEventData& data) override;
    void onEndDrag(const engine::PointerEventData& data) override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<TouchStick>& t);

private:
    void feed(float h, float v);
    bool held_ = false;
};

} // namespace platform
