/*
 * Adds a window to scenario runs by wrapping the setup function in the run options. Nothing is
 * opened here: the wrapper runs later, once for each context it is given, and leaves the window in
 * that context's state.
 */
#include "app/ScenarioWindow.h"

#include "frontend/Frontend.h"
#include "scenario/Context.h"

#include <cstdlib>
#include <iostream>
#include <memory>

namespace app {

namespace {

/// The window of the current runtime, closed right after the runtime ends.
struct ShownWindow {
    std::unique_ptr<frontend::Frontend> window;
};

} // namespace

// When it returns false the options are untouched, so the caller can go on with them as they are.
bool showScenariosInWindow(scenario::RunOptions& options, const AppSettings& settings) {
    bool display = false;
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) display = true;
    if (!display) {
        std::cerr << "run --window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "running headless\n";
        return false;
    }
    frontend::WindowRun run;
    run.window.title = "Crindle scenario";
    run.window.width = settings.width;
    run.window.height = settings.height;
    run.window.vsync = false; // the virtual clock runs as fast as the drawing allows
    run.showOnly = true;
    if (options.project) run.contentRoot = options.project->parent_path();
    auto previous = options.setup;
    // The wrapper is called after this function has returned, so it captures run and the earlier
    // setup by value. That earlier setup still runs, and runs first.
    options.setup = [run, previous](scenario::Context& ctx) {
        if (previous) previous(ctx);
        std::string error;
        auto& shown = ctx.state<ShownWindow>();
        shown.window = frontend::Frontend::open(ctx.runtime(), run, error);
        // A window that fails to open is only reported; the scenario goes on without it.
        if (!shown.window) std::cerr << "run --window: no window: " << error << "\n";
    };
    return true;
}

} // namespace app
