/*
 * Hands a key id to a player who enters the trigger, then deactivates the key's object.
 * Door::toggle() later looks for that id on the player.
 */
#include "platform/fpcontroller/DoorKey.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

namespace platform {

void DoorKey::take(FirstPersonPlayer& player) {
    player.addDoorKey(keyId);
    gameObject().setActive(false);
}

// Only the entering object itself is searched for a FirstPersonPlayer, so anything else passes
// through without taking the key.
void DoorKey::onTriggerEnter(engine::GameObject& other) {
    if (auto* player = other.getComponent<FirstPersonPlayer>()) take(*player);
}

void DoorKey::reflect(engine::ComponentBuilder<DoorKey>& t) {
    CRINDLE_FIELD(t, keyId);
}

} // namespace platform
