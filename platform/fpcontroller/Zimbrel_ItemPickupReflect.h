// The pickup base's scene fields, for the reflect tables of its derived kinds (in their sources,
// so that component headers stay free of the registry's JSON).
#pragma once

#include "engine/registry/Registry.h"
#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

namespace platform {

template <class T> void Zimbrel_ItemPickup::reflectPickupBase(engine::ComponentBuilder<T>& t) {
    // Named through the base: a pointer to a base member is one of the derived type too.
    bool T::*once = &Zimbrel_ItemPickup::useOnce;
    int T::*amount = &Zimbrel_ItemPickup::increaseAmount;
    std::shared_ptr<engine::AudioClip> T::*sound = &Zimbrel_ItemPickup::pickupSound;
    float T::*volume = &Zimbrel_ItemPickup::audioVolume;
    t.field("useOnce", once);
    t.field("increaseAmount", amount);
    t.field("pickupSound", sound);
    t.field("audioVolume", volume);
}

} // namespace platform
