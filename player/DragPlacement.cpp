/*
 * Places a dragged element under a screen point and tests two boxes for overlap.
 */
#include "player/DragPlacement.h"

#include "engine/object/GameObject.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

#include <optional>

// The point goes into the reference's local space and back out through its placement. Either step
// can fail, and the element is written only after both succeed, so false means it has not moved.
bool placeUnderPointer(engine::GameObject& element, const engine::GameObject& reference,
                       engine::Vector2 screen) {
    engine::Vector2 local;
    if (!engine::screenPointToLocalPointInRectangle(reference, screen, local)) return false;
    std::optional<engine::Placement> p = engine::placeElement(reference);
    if (!p) return false;
    // The local point (x, y, 0) of the reference, in interface world space: on its plane.
    engine::Vector2 s = p->toScreen(local);
    engine::Vector3 world{s.x, s.y, p->depth};
    if (auto* rect = element.getComponent<engine::RectTransform>())
        rect->setWorldPosition(world);
    else
        element.transform().setPosition(world);
    return true;
}

bool boxesOverlap(const engine::BoxCollider2D* a, const engine::BoxCollider2D* b) {
    // A missing box counts as no overlap.
    return a && b && a->overlaps(*b);
}
