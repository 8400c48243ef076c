// Where interface elements land on the screen. Every element is placed against its parent's
// rectangle, up to the nearest canvas, whose rectangle is the screen divided by its scale
// factor. A placement maps the element's own units (relative to its pivot) to screen pixels;
// drawing, hit-testing and the screen-to-rectangle projection all go through it, so what the
// player sees and what a tap hits cannot disagree.
#pragma once

#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

#include <optional>

namespace engine {

class Canvas;
class GameObject;

struct Placement {
    const Canvas* canvas = nullptr; // the canvas the element is drawn on
    Rect rect;                      // own units, relative to the pivot
    Vector2 origin;                 // the pivot, in screen pixels
    Vector2 scale{1, 1};            // screen pixels per own unit
    float depth = 0;                // local z summed below the canvas, in canvas units

    Vector2 toScreen(Vector2 local) const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    }
    /// The inverse of toScreen; a zero scale maps everything to the pivot.
    Vector2 toLocal(Vector2 screen) const;
    /// The rectangle's corners in screen pixels (on the canvas plane).
    Rect screenRect() const;
};

/// The nearest canvas at or above `object` (enabled or not), or null.
Canvas* canvasOf(const GameObject& object);
/// The placement of `object`: of its RectTransform, of the canvas itself when it carries one,
/// or its parent's when it has neither. Nothing when no canvas is above it.
std::optional<Placement> placeElement(const GameObject& object);
/// The placement of the object's parent (what its anchors refer to).
std::optional<Placement> placeParentOf(const GameObject& object);

/// The screen point `screen` (pixels, origin bottom left) as a point of the element's own
/// rectangle (relative to its pivot), seen the way its canvas is drawn: straight for an overlay
/// canvas, through the canvas's camera for a camera canvas (so depth matters there). False, and
/// `local` untouched, when the element is under no canvas or cannot be projected.
bool screenPointToLocalPointInRectangle(const GameObject& element, Vector2 screen, Vector2& local);
/// Whether the screen point falls inside the element's rectangle (edges included).
bool rectangleContainsScreenPoint(const GameObject& element, Vector2 screen);

} // namespace engine
