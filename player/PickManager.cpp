#include "player/PickManager.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/registry/Registry.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "player/PickDropAll.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoDropManager.h"
#include "player/Zimbrel_ItemtoHoldManager.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"
#include "player/Zimbrel_PickupManager.h"

void PickManager::start() {
    setShown(handImage, false);
    zimbrelPlayer = engine::Ref<platform::FirstPersonPlayer>(
        gameObject().getComponent<platform::FirstPersonPlayer>());
}

void PickManager::update() {
    // The frame the key went down only: holding the button picks once.
    pickupPressed = engine::Input::getKeyDown(pickupKey);

    bool on = false;
    platform::FirstPersonCamera* view =
        zimbrelPlayer ? platform::FirstPersonCamera::of(*zimbrelPlayer) : nullptr;
    if (view) {
        engine::Ray aim = view->aimRay();
        engine::RaycastHit hit;
        if (engine::Physics::raycast(aim.origin, aim.direction, hit, pickupDistance,
                                     engine::Physics::kAllLayers))
            if (engine::GameObject* aimed = hit.gameObject()) on = classify(*aimed);
    }
    show(on);
    if (on && pickupPressed && pickup) pickup->pickedUp = true;
}

void PickManager::setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

platform::Zimbrel_ItemPickup* PickManager::plainPickupOf(engine::GameObject& o) {
    for (auto* p : o.getComponents<platform::Zimbrel_ItemPickup>())
        if (!dynamic_cast<Zimbrel_ItemtoDrop*>(p) && !dynamic_cast<Zimbrel_ItemtoHoldPickup*>(p))
            return p;
    return nullptr;
}

bool PickManager::takeDoor(engine::GameObject& o, engine::Ref<platform::Door>& door,
                           engine::Ref<platform::DoorKey>& doorKey) const {
    // A hinged door swings its own object and carries its collider on a leaf below it, so the
    // leaf that is aimed at belongs to the nearest door above it.
    auto* d = o.getComponentInParent<platform::Door>();
    auto* k = o.getComponent<platform::DoorKey>();
    if (!d && !k) return false;
    door = engine::Ref<platform::Door>(d);
    doorKey = engine::Ref<platform::DoorKey>(k);
    // A door key alone is accepted, and a press does nothing.
    if (pickupPressed && door) door->toggle();
    return true;
}

// The managers' reflect tables, here with the fields they share.

template <class T> void PickManager::reflectManager(engine::ComponentBuilder<T>& t) {
    // Named through this class: a pointer to a base member is one of the derived type too.
    std::string T::*key = &PickManager::pickupKey;
    float T::*reach = &PickManager::pickupDistance;
    engine::Ref<engine::GameObject> T::*hand = &PickManager::handImage;
    t.field("pickupKey", key);
    t.field("pickupDistance", reach);
    t.field("handImage", hand);
}

template <class Item>
template <class T>
void SingleKindPickManager<Item>::reflectSingleKind(engine::ComponentBuilder<T>& t) {
    reflectManager(t);
    engine::Ref<engine::GameObject> T::*button = &SingleKindPickManager::pickupVButton;
    t.field("pickupVButton", button);
}

void PickDropAll::reflect(engine::ComponentBuilder<PickDropAll>& t) {
    reflectManager(t);
    CRINDLE_FIELD(t, ButtonHandler);
    CRINDLE_FIELD(t, dooropen);
}

void Zimbrel_PickupManager::reflect(engine::ComponentBuilder<Zimbrel_PickupManager>& t) {
    reflectManager(t);
    CRINDLE_FIELD(t, pickupVButton);
}

void Zimbrel_ItemtoDropManager::reflect(engine::ComponentBuilder<Zimbrel_ItemtoDropManager>& t) {
    reflectSingleKind(t);
}

void Zimbrel_ItemtoHoldManager::reflect(engine::ComponentBuilder<Zimbrel_ItemtoHoldManager>& t) {
    reflectSingleKind(t);
}
