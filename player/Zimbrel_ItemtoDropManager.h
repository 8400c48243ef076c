// The pick manager for drop targets only: hold pickups, doors and the rest are not aimed at.
#pragma once

#include "player/SingleKindPickManager.h"
#include "player/Zimbrel_ItemtoDrop.h"

class Zimbrel_ItemtoDropManager : public SingleKindPickManager<Zimbrel_ItemtoDrop> {
public:
    static void reflect(engine::ComponentBuilder<Zimbrel_ItemtoDropManager>& t);
};
