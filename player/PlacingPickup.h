// The core of the game's two pickups that move an item about: the hold pickup takes it into the
// player's hands, the drop target puts it down at its place. A pick runs the base's pick (sound,
// single use), then shows or hides the hands and switches the listed objects.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

#include <vector>

class PlacingPickup : public platform::Zimbrel_ItemPickup {
public:
    /// The hands (with the item in them) of the player's view.
    std::vector<engine::Ref<engine::GameObject>> hands;
    /// Activated by the pick.
    std::vector<engine::Ref<engine::GameObject>> item_to_show;
    /// Deactivated by the pick.
    std::vector<engine::Ref<engine::GameObject>> item_to_hide;

    /// This kind's own part of a pick; the frame step runs the base's pick first.
    void Pickup() override;
    void start() override;
    void update() override;

protected:
    /// `handsShown`: what the pick does to `hands` (shown by a hold pickup, hidden by a drop).
    explicit PlacingPickup(bool handsShown) : handsShown_(handsShown) {}

    /// The base's fields and the three lists, for the two kinds' reflect tables.
    template <class T> static void reflectPlacing(engine::ComponentBuilder<T>& t);

private:
    bool handsShown_;
};
