#include "player/PickDropAll.h"

#include "game/FeederCollection.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"

bool PickDropAll::classify(engine::GameObject& aimed) {
    // The first rule that matches decides. Doors and collectables act here, in the frame of
    // the press; items act later, in their own step, through `pickedUp`.
    pickup = {};
    is_door = false;
    if (auto* plain = plainPickupOf(aimed)) {
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(plain);
        return true;
    }
    if (auto* drop = liveOf<Zimbrel_ItemtoDrop>(aimed)) {
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(drop);
        return true;
    }
    if (auto* hold = liveOf<Zimbrel_ItemtoHoldPickup>(aimed)) {
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(hold);
        return true;
    }
    if (takeDoor(aimed, _door, _doorKey)) {
        is_door = true;
        return true;
    }
    if (auto* collectable = aimed.getComponent<FeederCollection>()) {
        if (pickupPressed) collectable->callingfromplayer();
        return true;
    }
    return false;
}

void PickDropAll::show(bool on) {
    setShown(handImage, on);
    if (is_door) {
        setShown(dooropen, on);
        setShown(ButtonHandler, false);
    } else {
        setShown(ButtonHandler, on);
        setShown(dooropen, false);
    }
}
