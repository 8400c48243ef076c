// The full pick manager: items (plain pickups, drop targets, hold pickups), doors with a door
// button of their own, and collectables, which it counts at once through FeederCollection.
#pragma once

#include "player/PickManager.h"

class PickDropAll : public PickManager {
public:
    /// The on-screen pick button for items and collectables; may be empty.
    engine::Ref<engine::GameObject> ButtonHandler;
    /// The on-screen door button, shown instead of ButtonHandler while a door is aimed at.
    engine::Ref<engine::GameObject> dooropen;

    static void reflect(engine::ComponentBuilder<PickDropAll>& t);

protected:
    bool classify(engine::GameObject& aimed) override;
    void show(bool on) override;

private:
    engine::Ref<platform::Door> _door;
    engine::Ref<platform::DoorKey> _doorKey;
    /// The last accepted object is a door or a door key.
    bool is_door = false;
};
