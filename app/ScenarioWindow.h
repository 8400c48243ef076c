// `crindle run --window`: scenario files run exactly as headless, on the virtual clock, and every
// frame is also drawn in a window (opened for each runtime the files make). The window only
// shows: it takes the scenario's screen size and drops its own input, so a file logs the same
// lines with or without it.
#pragma once

#include "app/AppSettings.h"
#include "scenario/RunOptions.h"

namespace app {

/// Adds the window to every runtime of the run; false, with one message, when no window can be
/// opened here (the files then run headless).
bool showScenariosInWindow(scenario::RunOptions& options, const AppSettings& settings);

} // namespace app
