// Scenario commands that steer and inspect the sandbox outside services (`ads ...`,
// `consent ...`, `analytics ...`, `remote ...`, `review ...`, `sandbox ...`), and the scenario
// set-up that installs the sandboxes into every runtime a scenario makes.
#pragma once

/// Adds the commands and the set-up to the scenario runner's table; call once at start-up,
/// after registerServiceScenarioCommands (the service layer's set-up goes first).
void registerSandboxScenarioCommands();
