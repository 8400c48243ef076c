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
#include "game/LevelModel2.h"
#include "game/LevelObject.h"
#include "game/OnEnableDisable.h"
#include "game/PlayerPrefsNames.h"
#include "game/Random_Props.h"
#include "game/TaskManager.h"
#include "game/TaskMata.h"
#include "game/disable_an_object.h"
#include "game/levelSpown.h"
#include "game/onDisableObject.h"
#include "game/ondisable_objects_to_off.h"

#include <string>
#include <utility>
#include <vector>

void registerGameTypes(engine::Registry& r) {
    std::vector<std::pair<std::string, PlayerPrefsNames>> keys;
    for (auto& [name, value] : kPlayerPrefsNames)
        keys.emplace_back(std::string(name), value);
    r.enumeration<PlayerPrefsNames>("PlayerPrefsNames", std::move(keys));
    auto spawn = r.record<levelSpown>("levelSpown");
    levelSpown::reflect(spawn);

    // Level controller.
    CRINDLE_COMPONENT(r, GamePlay);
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
    CRINDLE_COMPONENT(r, onDisableObject);
    CRINDLE_COMPONENT(r, ondisable_objects_to_off);
    CRINDLE_COMPONENT(r, EventsCall);
    CRINDLE_COMPONENT(r, AutomaticDoorOpen);
    CRINDLE_COMPONENT(r, Random_Props);
}
