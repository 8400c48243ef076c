// The pickup base: an item a pick manager marks as picked (`pickedUp`), which then performs
// the pick in its own frame step. Kinds of pickup derive from it and override `Pickup` and
// `start`; their scene fields come from reflectPickupBase.
//
// What it implements
// - Start: activates its object, clears `pickedUp`, remembers its object as the one a pick
//   takes away, finds the player, and makes a negative `increaseAmount` positive.
// - `Pickup`: plays `pickupSound` once at the item's place at `audioVolume` (a sound object of
//   its own, left behind in the world), takes the item away when `useOnce`, clears `pickedUp`.
// - Every frame while `pickedUp`: `Pickup`. A disabled pickup has no frame step, so a pick
//   marked meanwhile happens when it is enabled again.
//
// What it leaves out: `increaseAmount` is kept for pickups that raise something (the base
// raises nothing).
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <memory>

namespace engine {
class GameObject;
}

namespace platform {

class FirstPersonPlayer;

class Zimbrel_ItemPickup : public engine::Component {
public:
    bool useOnce = true;
    int increaseAmount = 10;
    std::shared_ptr<engine::AudioClip> pickupSound; // may be empty
    float audioVolume = 0.69f;
    /// Set by a pick manager; the item picks while it is true. Not a scene field.
    bool pickedUp = false;

    virtual void Pickup();
    void start() override;
    void update() override;

    static void reflect(engine::ComponentBuilder<Zimbrel_ItemPickup>& t);
    /// The base's scene fields, for the reflect tables of derived kinds; defined in
    /// Zimbrel_ItemPickupReflect.h, which their sources include.
    template <class T> static void reflectPickupBase(engine::ComponentBuilder<T>& t);

protected:
    engine::Ref<FirstPersonPlayer> zimbrelPlayer;

private:
    engine::Ref<engine::GameObject> pickObject_;
};

} // namespace platform
