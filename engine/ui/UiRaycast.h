// What a point on the screen touches: the one decision behind taps, presses and drags, for the
// scenario runner and the window alike. Elements are tried in drawing order, topmost first:
// canvases by sortingOrder (camera canvases under overlays), and inside a canvas later objects
// in the hierarchy over earlier ones. An element takes part when it is an active, enabled image
// or text with `raycastTarget` on, under an enabled canvas, and no group above it has
// `blocksRaycasts` off. The topmost such element receives the touch, whatever lies under it.
#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class GameObject;

/// Every element under the point that receives touches, topmost first.
std::vector<GameObject*> raycastAllUi(Vector2 screen);
/// The topmost of them, or null when the point touches no interface element.
GameObject* raycastUi(Vector2 screen);

} // namespace engine
