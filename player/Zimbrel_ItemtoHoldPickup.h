// An item the player takes into the hands: the pick shows `hands` (the hands holding it in the
// player's view) and switches the listed objects.
#pragma once

#include "player/PlacingPickup.h"

class Zimbrel_ItemtoHoldPickup : public PlacingPickup {
public:
    Zimbrel_ItemtoHoldPickup() : PlacingPickup(true) {}

    static void reflect(engine::ComponentBuilder<Zimbrel_ItemtoHoldPickup>& t);
};
