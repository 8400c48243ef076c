/*
 * Makes the concrete player components known to the registry in one pass, along with the guard's
 * state enumeration. What a type exposes is written in its own reflect function, so a new field is
 * added there, while a new component needs its include and a line here. Shared bases such as
 * PlacingPickup have no line; their fields come in through the reflect tables of the derived
 * kinds.
 */
#include "player/PlayerTypes.h"

#include "engine/registry/Registry.h"
#include "player/ActivatePickUpButton.h"
#include "player/CameraStartYaw.h"
#include "player/Drag_Element.h"
#include "player/NPCMiniMap.h"
#include "player/NPC_enabling.h"
#include "player/Patrol.h"
#include "player/PickDropAll.h"
#include "player/PlayerController.h"
#include "player/Player_Escapr.h"
#include "player/Soap_Handler.h"
#include "player/WaterOffset.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoDropManager.h"
#include "player/Zimbrel_ItemtoHoldManager.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"
#include "player/Zimbrel_PickupManager.h"
#include "player/Zimbrel_PlayerFollow.h"
#include "player/camerarotate.h"
#include "player/footprints_blinking.h"
#include "player/handObject.h"
#include "player/shower_tap.h"
#include "player/touch_hair.h"

// Each Patrol state is paired with its name by hand, so a state added to the enum needs a pair
// here too.
void registerPlayerTypes(engine::Registry& r) {
    // Movement and cameras.
    CRINDLE_COMPONENT(r, CameraStartYaw);
    CRINDLE_COMPONENT(r, Zimbrel_PlayerFollow);
    // Spelt as the scenes name it; renaming the class would part it from their data.
    CRINDLE_COMPONENT(r, camerarotate);
    CRINDLE_COMPONENT(r, NPCMiniMap);
    CRINDLE_COMPONENT(r, PlayerController);
    // The patrolling guard.
    r.enumeration<Patrol::State>("Patrol.State", {{"Idle", Patrol::State::Idle},
                                                  {"walk", Patrol::State::walk},
                                                  {"Run", Patrol::State::Run},
                                                  {"Attack", Patrol::State::Attack},
                                                  {"Die", Patrol::State::Die},
                                                  {"Chase", Patrol::State::Chase},
                                                  {"Retrieve", Patrol::State::Retrieve}});
    CRINDLE_COMPONENT(r, Patrol);
    CRINDLE_COMPONENT(r, NPC_enabling);
    CRINDLE_COMPONENT(r, Player_Escapr);
    // Picking up, holding and dropping.
    CRINDLE_COMPONENT(r, Zimbrel_ItemtoHoldPickup);
    // Differs from the hold pickup in the flag given to PlacingPickup: false here, which hides the
    // hands.
    CRINDLE_COMPONENT(r, Zimbrel_ItemtoDrop);
    CRINDLE_COMPONENT(r, PickDropAll);
    CRINDLE_COMPONENT(r, Zimbrel_PickupManager);
    CRINDLE_COMPONENT(r, Zimbrel_ItemtoDropManager);
    CRINDLE_COMPONENT(r, Zimbrel_ItemtoHoldManager);
    CRINDLE_COMPONENT(r, ActivatePickUpButton);
    CRINDLE_COMPONENT(r, handObject);
    // Touch-drag care actions.
    CRINDLE_COMPONENT(r, Drag_Element);
    CRINDLE_COMPONENT(r, Soap_Handler);
    CRINDLE_COMPONENT(r, touch_hair);
    CRINDLE_COMPONENT(r, shower_tap);
    CRINDLE_COMPONENT(r, footprints_blinking);
    // Scrolling water.
    CRINDLE_COMPONENT(r, WaterOffset);
}
