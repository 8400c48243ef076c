/*
 * Hands the controller's component classes to the registry it is given, one macro call for each
 * class, and keeps no state of its own; a class left out of the list is not registered by this
 * call.
 */
#include "platform/fpcontroller/FpControllerTypes.h"

#include "engine/registry/Registry.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/LegsModel.h"
#include "platform/fpcontroller/SpawnManager.h"
#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

namespace platform {

void registerFpControllerTypes(engine::Registry& r) {
    CRINDLE_COMPONENT(r, FirstPersonPlayer);
    CRINDLE_COMPONENT(r, FirstPersonCamera);
    CRINDLE_COMPONENT(r, SpawnManager);
    CRINDLE_COMPONENT(r, LegsModel);
    CRINDLE_COMPONENT(r, Door);
    CRINDLE_COMPONENT(r, DoorKey);
    CRINDLE_COMPONENT(r, Zimbrel_ItemPickup);
}

} // namespace platform
