// Scenario commands of level play: set and check the run-wide fields of Constant (the level
// numbers the main menu would set, the hunger-stop flag), which no scene object holds.
#pragma once

/// Adds "constant set <field> <json>", "expect constant <field> <json>" and "constant defaults"
/// (the first-run defaults step of the main menu).
void registerGameScenarioCommands();
