// Running the game headless: the real preference store, the project's scene 0 (or the demo
// scene when there is no project), frames from the virtual clock.
#pragma once

#include "app/AppSettings.h"

#include <string_view>

namespace app {

/// Runs `settings.frames` frames and prints the summary of the run (app/HeadlessSummary.h);
/// returns the process exit code. `program` is how the game was started, for the hints.
int runGame(const AppSettings& settings, std::string_view program = "crindle");

} // namespace app
