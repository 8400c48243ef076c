#include "app/RegisterScenarioCommands.h"

#include "engine/navigation/scenario/NavigationScenarioCommands.h"
#include "game/scenario/GameScenarioCommands.h"
#include "platform/sandbox/scenario/SandboxScenarioCommands.h"
#include "services/scenario/ServiceScenarioCommands.h"

void registerAllScenarioCommands() {
    registerServiceScenarioCommands();
    registerSandboxScenarioCommands();
    registerNavigationScenarioCommands();
    registerGameScenarioCommands();
}
