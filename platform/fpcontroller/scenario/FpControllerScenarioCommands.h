// Scenario commands that play the first-person controller through its inputs: walk on the
// movement axes for a while, look by pointer deltas, walk to an object along the navigation
// mesh by stick input alone, and check where an object stands.
#pragma once

void registerFpControllerScenarioCommands();
