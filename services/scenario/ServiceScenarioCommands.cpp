// The service layer's part in scenario files.
#include "services/scenario/ServiceScenarioCommands.h"

void registerServiceScenarioCommands() {
    // Nothing to add yet: the runtime records the main thread itself, and the commands that
    // steer the outside services live beside their sandboxes. The layer's own commands go here.
}
