#include "services/scenario/ServiceScenarioCommands.h"

#include "scenario/Commands.h"
#include "services/ServiceLayer.h"

void registerServiceScenarioCommands() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    scenario::addScenarioSetup(
        [](scenario::Context& ctx) { services::startServiceLayer(ctx.runtime()); });
}
