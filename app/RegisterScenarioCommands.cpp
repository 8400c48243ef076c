#include "app/RegisterScenarioCommands.h"

#include "game/scenario/GameScenarioCommands.h"
#include "platform/sandbox/scenario/SandboxScenarioCommands.h"
#include "services/scenario/ServiceScenarioCommands.h"

void registerAllScenarioCommands() {
    // The service layer's set-up before the sandboxes': its frame hook samples the clock that
    // the sandboxes' answers read in their pump.
    registerServiceScenarioCommands();
    registerSandboxScenarioCommands();
    registerGameScenarioCommands();
}
