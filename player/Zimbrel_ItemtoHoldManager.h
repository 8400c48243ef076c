// The pick manager for hold pickups only: drop targets, doors and the rest are not aimed at.
#pragma once

#include "player/SingleKindPickManager.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"

class Zimbrel_ItemtoHoldManager : public SingleKindPickManager<Zimbrel_ItemtoHoldPickup> {
public:
    static void reflect(engine::ComponentBuilder<Zimbrel_ItemtoHoldManager>& t);
};
