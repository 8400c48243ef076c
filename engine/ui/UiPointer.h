// The pointer on the interface: presses, releases, taps and drags at screen points, sent to
// what the point touches (UiRaycast.h). The window front-end and the scenario runner both come
// through here, so a tap in a scenario file reaches exactly what the same tap on the screen
// would. A receiver is the touched element or its nearest ancestor with an active, enabled
// handler of the kind; a touched element with no receiver above it still takes the touch, so
// nothing below it is reached (an image over a button blocks it).
#pragma once

#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class UiPointer {
public:
    /// Pointer down: the press handlers of the touched element's receiver.
    static void press(Vector2 screen);
    /// Pointer up: the release goes to what took the press; the click goes to the touched
    /// element's click receiver when it is also the one touched at the press (and `click` is
    /// true). Returns the object whose click ran, or null.
    static GameObject* release(Vector2 screen, bool click = true);
    /// A press and release at one point. Returns the object whose click ran, or null.
    static GameObject* tap(Vector2 screen);
    /// What a tap at the point would click: the click receiver of the touched element, active
    /// and enabled, interactable or not (a switched-off button still swallows the tap). Null
    /// when the point touches nothing or nothing above the touched element takes clicks.
    static GameObject* clickTarget(Vector2 screen);
    /// Starts an input-layer drag at the point on the touched element (Input::beginDrag),
    /// after pressing there; Input::drag and Input::endDrag go on as for any drag, and
    /// release(end, false) lifts the pointer without a click, as after any drag.
    static void beginDrag(Vector2 screen);
};

} // namespace engine
