#include "app/RegisterScenarioCommands.h"

#include "game/scenario/GameScenarioCommands.h"
#include "platform/fpcontroller/scenario/FpControllerScenarioCommands.h"
#include "platform/sandbox/scenario/SandboxScenarioCommands.h"
#include "scenario/navigation/NavigationScenarioCommands.h"
#include "services/scenario/ServiceScenarioCommands.h"

void registerAllScenarioCommands() {
    registerServiceScenarioCommands();
    registerSandboxScenarioCommands();
    registerNavigationScenarioCommands();
    registerFpControllerScenarioCommands();
    registerGameScenarioCommands();
}
