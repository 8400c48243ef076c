// What the finger-drag care actions share: putting a dragged interface element under the
// pointer against a reference rectangle, and the overlap of two flat boxes.
#pragma once

#include "engine/math/Vector.h"

namespace engine {
class BoxCollider2D;
class GameObject;
} // namespace engine

/// Moves `element` so that its pivot sits where the screen point lands on `reference`'s
/// rectangle, seen the way the reference's canvas is drawn (through its camera for a camera
/// canvas, straight for an overlay). False, and nothing moved, when the reference is under no
/// canvas or the point cannot be projected onto it.
bool placeUnderPointer(engine::GameObject& element, const engine::GameObject& reference,
                       engine::Vector2 screen);

/// Both boxes are there and their world bounds intersect; touching edges count.
bool boxesOverlap(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b);
