#include "player/PlacingPickup.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/Zimbrel_ItemPickupReflect.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"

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

template <class T> void PlacingPickup::reflectPlacing(engine::ComponentBuilder<T>& t) {
    reflectPickupBase(t);
    // Named through this class: a pointer to a base member is one of the derived type too.
    using List = std::vector<engine::Ref<engine::GameObject>>;
    List T::*held = &PlacingPickup::hands;
    List T::*shown = &PlacingPickup::item_to_show;
    List T::*hidden = &PlacingPickup::item_to_hide;
    t.field("hands", held);
    t.field("item_to_show", shown);
    t.field("item_to_hide", hidden);
}

void Zimbrel_ItemtoHoldPickup::reflect(engine::ComponentBuilder<Zimbrel_ItemtoHoldPickup>& t) {
    reflectPlacing(t);
}

void Zimbrel_ItemtoDrop::reflect(engine::ComponentBuilder<Zimbrel_ItemtoDrop>& t) {
    reflectPlacing(t);
}
