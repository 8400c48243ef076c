// Scenario commands that play the first-person controller through its inputs: walk on the
// movement axes for a while, look by pointer deltas, walk to an object along the navigation
// mesh by stick input alone, aim the view's centre at an object, and check where an object
// stands and what the aim ray hits.
#pragma once

void registerFpControllerScenarioCommands();
