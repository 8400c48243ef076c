// Running the game headless: the real preference store, the project's scene 0 (or the demo
// scene when there is no project), frames from the virtual clock.
#pragma once

#include "app/AppSettings.h"

namespace app {

/// Runs `settings.frames` frames; returns the process exit code.
int runGame(const AppSettings& settings);

} // namespace app
