/*
 * Fills the list of scenario commands, one registration call per subsystem. The list must be
 * complete before a scenario file is read, because files are checked against it.
 */
#include "app/RegisterScenarioCommands.h"

#include "game/scenario/GameScenarioCommands.h"
#include "scenario/fpcontroller/FpControllerScenarioCommands.h"
#include "scenario/navigation/NavigationScenarioCommands.h"
#include "scenario/sandbox/SandboxScenarioCommands.h"
#include "services/scenario/ServiceScenarioCommands.h"

void registerAllScenarioCommands() {
    registerServiceScenarioCommands();
    registerSandboxScenarioCommands();
    registerNavigationScenarioCommands();
    registerFpControllerScenarioCommands();
    registerGameScenarioCommands();
}
