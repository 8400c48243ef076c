// Scenario commands for navigation agents: send one somewhere, check how far it has to go.
#pragma once

void registerNavigationScenarioCommands();
