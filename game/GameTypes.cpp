/*
 * Tells the engine's registry about the game's types in a single function: first the
 * PlayerPrefsNames enumeration and the levelSpown record, then the components, grouped by their
 * role. Each component's fields and methods are described by its own class in a reflect method, so
 * this code holds just the list of types.
 */
#include "game/GameTypes.h"

#include "engine/registry/Registry.h"
#include "game/Auto_hide.h"
#include "game/AutomaticDoorOpen.h"
#include "game/DestroyMe.h"
#include "game/Disable_Obj.h"
#include "game/EnableObjectAfterDelay.h"
#include "game/EventsCall.h"
#include "game/FeederCollection.h"
#include "game/GamePlay.h"
#include "game/HintUpdate.h"
#include "game/LevelCompeletPanel.h"
#include "game/LevelModel2.h"
#include "game/LevelObject.h"
#include "game/LevelSelection.h"
#include "game/OnEnableDisable.h"
#include "game/PlayerPrefsNames.h"
#include "game/Random_Props.h"
#include "game/RateUsOrientationManager.h"
#include "game/RewardedInterPanel.h"
#include "game/Show_Value.h"
#include "game/TaskManager.h"
#include "game/TaskMata.h"
#include "game/characterSelection.h"
#include "game/coins_handler.h"
#include "game/disable_an_object.h"
#include "game/initialize_sdk.h"
#include "game/levelSpown.h"
#include "game/link.h"
#include "game/loading.h"
#include "game/mainMenu.h"
#include "game/notEnoughCoins.h"
#include "game/onDisableObject.h"
#include "game/ondisable_objects_to_off.h"
#include "game/optimazation.h"
#include "game/prelaoding.h"

#include <string>
#include <utility>
#include <vector>

// A new component needs both its header included above and a line in the matching group below.
void registerGameTypes(engine::Registry& r) {
    std::vector<std::pair<std::string, PlayerPrefsNames>> keys;
    // The pairs come from the shared table kPlayerPrefsNames, so a member added there is
    // registered without a change here.
    for (auto& [name, value] : kPlayerPrefsNames)
        keys.emplace_back(std::string(name), value);
    // The list is moved out, so `keys` must not be read after this call.
    r.enumeration<PlayerPrefsNames>("PlayerPrefsNames", std::move(keys));
    // levelSpown is a plain value stored in GamePlay's level lists, not a component on an object,
    // so it is registered as a record and described through the builder returned here.
    auto spawn = r.record<levelSpown>("levelSpown");
    levelSpown::reflect(spawn);

    // Level controller.
    CRINDLE_COMPONENT(r, GamePlay);
    // This is the component class; the GamePlay method of the same name is registered in
    // GamePlay::reflect.
    CRINDLE_COMPONENT(r, FeederCollection);
    // Tasks and hints.
    CRINDLE_COMPONENT(r, LevelModel2);
    CRINDLE_COMPONENT(r, LevelObject);
    CRINDLE_COMPONENT(r, HintUpdate);
    CRINDLE_COMPONENT(r, TaskManager);
    CRINDLE_COMPONENT(r, TaskMata);
    // Timed object switches.
    CRINDLE_COMPONENT(r, EnableObjectAfterDelay);
    CRINDLE_COMPONENT(r, OnEnableDisable);
    CRINDLE_COMPONENT(r, Disable_Obj);
    CRINDLE_COMPONENT(r, disable_an_object);
    CRINDLE_COMPONENT(r, Auto_hide);
    CRINDLE_COMPONENT(r, DestroyMe);
    // A separate class from Disable_Obj and disable_an_object above, in spite of the similar
    // names; take care to edit the intended line.
    CRINDLE_COMPONENT(r, onDisableObject);
    CRINDLE_COMPONENT(r, ondisable_objects_to_off);
    CRINDLE_COMPONENT(r, EventsCall);
    CRINDLE_COMPONENT(r, AutomaticDoorOpen);
    CRINDLE_COMPONENT(r, Random_Props);
    // Level result panels.
    CRINDLE_COMPONENT(r, LevelCompeletPanel);
    CRINDLE_COMPONENT(r, RewardedInterPanel);
    CRINDLE_COMPONENT(r, Show_Value);
    // Start-up and scene loading.
    CRINDLE_COMPONENT(r, prelaoding);
    CRINDLE_COMPONENT(r, loading);
    CRINDLE_COMPONENT(r, initialize_sdk);
    CRINDLE_COMPONENT(r, optimazation);
    // The C library's link() shares the class's name; `class` picks the class.
    r.add<class link>("link");
    CRINDLE_COMPONENT(r, RateUsOrientationManager);
    // Coin wallet and rewards.
    CRINDLE_COMPONENT(r, notEnoughCoins);
    CRINDLE_COMPONENT(r, coins_handler);
    // Main menu and selection screens.
    CRINDLE_COMPONENT(r, mainMenu);
    CRINDLE_COMPONENT(r, LevelSelection);
    CRINDLE_COMPONENT(r, characterSelection);
}
