// The pick manager for items and doors, with diagnostic log lines naming what it aims at: "1..."
// for every object it classifies, "2..." for a drop target, "3..." for a hold pickup.
#pragma once

#include "player/PickManager.h"

class Zimbrel_PickupManager : public PickManager {
public:
    /// The on-screen pick button, shown and hidden with the hand icon; may be empty.
    engine::Ref<engine::GameObject> pickupVButton;

    static void reflect(engine::ComponentBuilder<Zimbrel_PickupManager>& t);

protected:
    bool classify(engine::GameObject& aimed) override;
    void show(bool on) override;

private:
    engine::Ref<platform::Door> _door;
    engine::Ref<platform::DoorKey> _doorKey;
};
