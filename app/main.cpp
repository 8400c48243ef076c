// crindle: the game (in a window, or headless) and the scenario runner.
#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LeakCheck.h"
#include "app/Paths.h"
#include "app/RegisterScenarioCommands.h"
#include "app/RegisterTypes.h"
#include "app/ScenarioWindow.h"
#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "scenario/Commands.h"
#include "scenario/FrameTrace.h"
#include "scenario/Runner.h"

#include <iostream>
#include <string>

namespace {

// Does all the work of the process and returns its exit code. It is separate from main so that its
// local objects are destroyed before the leak check.
int run(int argc, char** argv) {
    app::CommandLine cl = app::parseCommandLine(argc, argv);
    if (!cl.error.empty()) {
        // The message can quote arguments, which may hold any bytes.
        std::cerr << "crindle: " << engine::escapeInvalidUtf8(cl.error) << "\n" << app::usageText();
        return scenario::kRefused;
    }
    if (cl.mode == app::CommandLine::Mode::Help) {
        std::cout << app::usageText();
        return 0;
    }
    // Types and commands before any file is read: files are checked against them.
    registerAllTypes(engine::Registry::global());
    registerAllScenarioCommands();
    if (cl.settings.trace) scenario::enableFrameTrace();

    if (cl.mode == app::CommandLine::Mode::Run) {
        if (cl.listCommands) {
            for (auto& c : scenario::scenarioCommands())
                std::cout << c.usage << "\n";
            // With files named as well, the list is printed and the files are then run.
            if (cl.files.empty()) return 0;
        }
        std::string error;
        auto files = scenario::scenarioFiles(cl.files, error);
        if (!files) {
            std::cerr << engine::escapeInvalidUtf8(error) << "\n";
            return scenario::kRefused;
        }
        if (cl.checkOnly) {
            for (auto& file : *files) {
                // Stops at the first file that is refused; those before it have already been
                // printed as CHECKED.
                if (!scenario::readScript(file, error)) {
                    std::cerr << engine::escapeInvalidUtf8(error) << "\n";
                    return scenario::kRefused;
                }
                std::cout << "CHECKED " << engine::escapeInvalidUtf8(file.string()) << "\n";
            }
            return scenario::kPassed;
        }
        scenario::RunOptions options;
        // May stay empty when no project is found; the run is started all the same.
        options.project = cl.settings.project ? cl.settings.project : app::findDefaultProject();
        options.step = cl.settings.step;
        options.trace = cl.settings.trace;
        // The result needs no test: on false the options are unchanged and the files run headless.
        if (cl.window) app::showScenariosInWindow(options, cl.settings);
        return scenario::runScenarioFiles(*files, options, std::cout, std::cerr);
    }
    // argv[0] is passed on so that the summary's hints repeat the command the player typed.
    return app::runGame(cl.settings, argc > 0 ? argv[0] : "crindle");
}

} // namespace

int main(int argc, char** argv) {
    int code = run(argc, argv);
    // Has to come after run has returned, or objects still in use there could be counted as leaks.
    app::checkLeaksBeforeExit();
    return code;
}
