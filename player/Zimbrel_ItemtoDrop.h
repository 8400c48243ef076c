// A drop target: the place where the held item is put down. The pick hides `hands` (the hands
// are empty again) and switches the listed objects, typically showing the item at its place.
#pragma once

#include "player/PlacingPickup.h"

class Zimbrel_ItemtoDrop : public PlacingPickup {
public:
    Zimbrel_ItemtoDrop() : PlacingPickup(false) {}

    static void reflect(engine::ComponentBuilder<Zimbrel_ItemtoDrop>& t);
};
