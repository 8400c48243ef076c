/*
 * Turns the collider's offset and size into a flat box and tests two such boxes for overlap. The
 * box is worked out anew on each call, so it follows layout and transform changes.
 */
#include "engine/ui/BoxCollider2D.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/UiLayout.h"

#include <cmath>

namespace engine {

Bounds BoxCollider2D::bounds() const {
    Vector2 centre, scale;
    // Without a RectTransform, or when placeElement gives no placement, the transform branch below
    // is used.
    if (auto p = gameObject().getComponent<RectTransform>() ? placeElement(gameObject())
                                                            : std::nullopt) {
        centre = p->toScreen(offset_);
        scale = p->scale;
    } else {
        scale = {1, 1};
        // Scales multiply up to the root: 2 under a parent of 3 gives 6.
        for (const Transform* t = &transform(); t; t = t->parent()) {
            scale.x *= t->localScale().x;
            scale.y *= t->localScale().y;
        }
        Vector3 at = transform().position();
        centre = Vector2{at.x + offset_.x * scale.x, at.y + offset_.y * scale.y};
    }
    // A mirrored object has a negative scale; abs keeps the extents positive.
    Vector3 size{std::abs(size_.x * scale.x), std::abs(size_.y * scale.y), 0};
    return {{centre.x, centre.y, 0}, size};
}

bool BoxCollider2D::overlaps(const BoxCollider2D& other) const {
    return isActiveAndEnabled() && other.isActiveAndEnabled() &&
           bounds().intersects(other.bounds());
}

void BoxCollider2D::reflect(ComponentBuilder<BoxCollider2D>& t) {
    t.field("offset", &BoxCollider2D::offset_);
    t.field("size", &BoxCollider2D::size_);
}

} // namespace engine
