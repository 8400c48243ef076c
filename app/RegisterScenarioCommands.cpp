#include "app/RegisterScenarioCommands.h"

#include "game/scenario/GameScenarioCommands.h"
#include "services/ServiceScenarioCommands.h"

void registerAllScenarioCommands() {
    // Subsystems that steer their sandboxes from scenario files (ads, consent, remote values)
    // add their register<Area>ScenarioCommands() calls here.
    registerServiceScenarioCommands();
    registerGameScenarioCommands();
}
