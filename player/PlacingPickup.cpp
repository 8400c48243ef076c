#include "player/PlacingPickup.h"

#include "engine/runtime/Runtime.h"

namespace {
void setAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (o) o->setActive(active);
}
} // namespace

void PlacingPickup::start() {
    Zimbrel_ItemPickup::start();
}

void PlacingPickup::update() {
    if (!pickedUp) return;
    Zimbrel_ItemPickup::Pickup();
    Pickup();
}

void PlacingPickup::Pickup() {
    pickedUp = false;
    setAll(hands, handsShown_);
    setAll(item_to_show, true);
    setAll(item_to_hide, false);
    // The base's pick has already taken a single-use item away; the object itself goes a
    // second of game time later.
    if (useOnce) gameObject().runtime().destroy(gameObject(), 1.0);
}
