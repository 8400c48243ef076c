// The core of the pick managers that take one kind of item only (drop targets, or hold
// pickups): an active and enabled item of that kind is accepted, anything else fails and
// leaves `pickup` as it was (it is not used while the check fails).
#pragma once

#include "player/PickManager.h"

template <class Item> class SingleKindPickManager : public PickManager {
public:
    /// The on-screen pick button, shown and hidden with the hand icon; may be empty.
    engine::Ref<engine::GameObject> pickupVButton;

protected:
    bool classify(engine::GameObject& aimed) override {
        Item* item = liveOf<Item>(aimed);
        if (!item) return false;
        pickup = engine::Ref<platform::Zimbrel_ItemPickup>(item);
        return true;
    }
    void show(bool on) override {
        setShown(handImage, on);
        setShown(pickupVButton, on);
    }

    /// The managers' fields and `pickupVButton`, for the two kinds' reflect tables.
    template <class T> static void reflectSingleKind(engine::ComponentBuilder<T>& t);
};
