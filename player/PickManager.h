// The pick managers' common core, on the player object: every frame it casts the aim ray from
// the centre of the player's first-person view, `pickupDistance` long, ignoring triggers; a
// manager classifies what it hits, the hand icon and buttons show the result, and a press of
// `pickupKey` in that frame marks the accepted item as picked (the item picks in its own step).
// The four managers differ in what they accept and which buttons they show.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

#include <string>

namespace platform {
class Door;
class DoorKey;
} // namespace platform

class PickManager : public engine::Component {
public:
    /// The touch-input layer's pick button presses this key.
    std::string pickupKey = "F";
    /// Reach of the aim ray, in world units.
    float pickupDistance = 5;
    /// Shown while something pickable is aimed at; may be empty.
    engine::Ref<engine::GameObject> handImage;

    void start() override;
    void update() override;

protected:
    /// The check on the object the aim ray hit: true accepts it. May set `pickup`, and may act
    /// at once (doors, collectables).
    virtual bool classify(engine::GameObject& aimed) = 0;
    /// Shows or hides the icon and buttons with the check's result.
    virtual void show(bool on) = 0;

    static void setShown(const engine::Ref<engine::GameObject>& object, bool shown);
    /// A pickup on `o` of a kind other than drop target and hold pickup (the base, or the
    /// controller's own pickups), enabled or not.
    static platform::Zimbrel_ItemPickup* plainPickupOf(engine::GameObject& o);
    /// `o`'s component of type T when it is active and enabled.
    template <class T> static T* liveOf(engine::GameObject& o) {
        T* c = o.getComponent<T>();
        return c && c->isActiveAndEnabled() ? c : nullptr;
    }
    /// Doors and door keys: remembers them, toggles the door on a press. False when `o`
    /// carries neither.
    bool takeDoor(engine::GameObject& o, engine::Ref<platform::Door>& door,
                  engine::Ref<platform::DoorKey>& doorKey) const;

    /// The fields every manager has, for the managers' reflect tables.
    template <class T> static void reflectManager(engine::ComponentBuilder<T>& t);

    engine::Ref<platform::FirstPersonPlayer> zimbrelPlayer;
    /// The pick key went down in this frame.
    bool pickupPressed = false;
    /// The current pickup.
    engine::Ref<platform::Zimbrel_ItemPickup> pickup;
};
