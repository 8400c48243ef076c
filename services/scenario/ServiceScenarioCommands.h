// The service layer's part in scenario files: the commands of its own. The commands that steer
// the outside services live beside their sandboxes (scenario/sandbox).
#pragma once

/// Adds the service layer's commands to the scenario runner; call once at start-up.
void registerServiceScenarioCommands();
