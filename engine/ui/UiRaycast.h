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

class Canvas;
class GameObject;

/// The enabled canvases in drawing order, bottom first: camera canvases, then overlays, each
/// by sortingOrder (equal orders in creation order).
std::vector<Canvas*> canvasesInDrawingOrder();
/// The active objects of the canvas's tree in drawing order, bottom first (the canvas's own
/// object first); a canvas nested in it is drawn as a canvas of its own and is left out.
std::vector<GameObject*> elementsInDrawingOrder(const Canvas& canvas);

/// Every element under the point that receives touches, topmost first.
std::vector<GameObject*> raycastAllUi(Vector2 screen);
/// The topmost of them, or null when the point touches no interface element.
GameObject* raycastUi(Vector2 screen);

} // namespace engine
