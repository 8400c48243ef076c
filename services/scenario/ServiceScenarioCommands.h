// The service layer's part in scenario files: its set-up for every runtime a scenario makes.
// The commands that steer the outside services live beside their sandboxes
// (platform/sandbox/scenario).
#pragma once

/// Adds the service layer's set-up to the scenario runner; call once at start-up, before the
/// sandboxes' commands are registered (its frame hook must run before their pump).
void registerServiceScenarioCommands();
