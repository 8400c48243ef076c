// The scenario commands of every subsystem (the runner's own are always there).
#pragma once

/// Calls each subsystem's register<Area>ScenarioCommands(); called once at start-up, before any
/// scenario file is read.
void registerAllScenarioCommands();
