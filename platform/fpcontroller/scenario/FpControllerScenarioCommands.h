// Scenario commands that play the first-person controller through its inputs: walk on the
// movement axes for a while, look by pointer deltas, and check where an object stands.
#pragma once

void registerFpControllerScenarioCommands();
