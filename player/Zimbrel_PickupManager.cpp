/*
 * Sorts the aimed object by kind, and the first match wins: plain pickup, drop target, hold
 * pickup, then door. An item ends up in `pickup`; for a door, takeDoor's answer becomes the
 * result.
 */
#include "player/Zimbrel_PickupManager.h"

#include "engine/log/Log.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"

bool Zimbrel_PickupManager::classify(engine::GameObject& aimed) {
    // Cleared first, so a failed check forgets the previous item, unlike in the single-kind
    // managers.
    pickup = {};
    engine::Log::info("1..." + aimed.name());
    if (auto* plain = plainPickupOf(aimed)) {
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(plain);
        return true;
    }
    if (auto* drop = liveOf<Zimbrel_ItemtoDrop>(aimed)) {
        engine::Log::info("2..." + aimed.name());
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(drop);
        return true;
    }
    if (auto* hold = liveOf<Zimbrel_ItemtoHoldPickup>(aimed)) {
        engine::Log::info("3..." + aimed.name());
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(hold);
        return true;
    }
    return takeDoor(aimed, _door, _doorKey);
}

void Zimbrel_PickupManager::show(bool on) {
    setShown(handImage, on);
    setShown(pickupVButton, on);
}
