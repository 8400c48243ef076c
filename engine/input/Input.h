// The input layer: keys (pressed this frame, held, released this frame) and named axes, the
// pointer's position, and drags sent to the object they start on. The front-end and the
// scenario runner feed it between frames; components read it during frames.
//
// What is fed between frames takes effect at the start of the next frame, so every pass of that
// frame (fixedUpdate included) sees the same state; drag events reach their receivers in the
// frame's input step, just before update. The state belongs to the current runtime and starts
// empty with each new one. Key and axis names are compared without regard to case.
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/math/Vector.h"

#include <string_view>

namespace engine {

class GameObject;

class Input {
public:
    // Reading, during frames.
    static bool getKey(std::string_view name);
    static bool getKeyDown(std::string_view name);
    static bool getKeyUp(std::string_view name);
    /// The axis's value, 0 for an axis never set.
    static float getAxis(std::string_view name);
    static Vector2 pointerPosition();
    /// A drag is in progress (the pointer is held down).
    static bool pointerHeld();

    // Feeding, between frames (front-end, scenario runner, tests).
    static void pressKey(std::string_view name);
    static void releaseKey(std::string_view name);
    static void setAxis(std::string_view name, float value);
    static void movePointer(Vector2 position);
    /// Starts a drag on `target`; its receiver is chosen now (see dragReceiver). A drag already
    /// in progress ends first, at its last position.
    static void beginDrag(GameObject& target, Vector2 position);
    /// The same for a drag that may start on nothing (null): the pointer is held and moves,
    /// and no component receives the drag.
    static void beginDrag(GameObject* target, Vector2 position);
    static void drag(Vector2 position);
    static void endDrag(Vector2 position);

    /// The object whose DragHandler components get a drag that starts on `target`: the target
    /// or its nearest ancestor with an active and enabled handler; null if there is none.
    static GameObject* dragReceiver(GameObject& target);
};

} // namespace engine
