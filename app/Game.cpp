/*
 * Plays the game once, from settings to exit code. runGame builds a runtime on the preference
 * store, installs the sandbox services, loads the project's scene 0 or the demo scene, and hands
 * the frames to a window or to the headless driver. A window is tried first unless --headless is
 * given; when none opens, the same prepared runtime goes on to the headless run. Sandbox settings
 * are applied and a recording is begun before the first frame, so that both hold for the whole
 * session.
 */
#include "app/Game.h"

#include "app/DemoScene.h"
#include "app/HeadlessSummary.h"
#include "app/Paths.h"
#include "app/Recording.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "frontend/Frontend.h"
#include "platform/sandbox/SandboxServices.h"
#include "scenario/FrameTrace.h"
#include "scenario/sandbox/SandboxScenarioCommands.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

namespace app {

namespace {

/// The repo's scenario folder beside the project's content folder, as short as the working
/// directory allows; none when the game runs without its sources.
std::optional<std::filesystem::path> scenarioFolder(std::optional<std::filesystem::path> project) {
    // The search runs here as well because a demo run has no project file, yet its summary can
    // still point at the scenarios.
    if (!project) project = findDefaultProject();
    if (!project) return std::nullopt;
    std::error_code ec;
    // Two steps up from the project file: /repo/content/project.json gives /repo/tests/scenarios.
    auto folder = project->parent_path().parent_path() / "tests" / "scenarios";
    if (!std::filesystem::is_directory(folder, ec)) return std::nullopt;
    auto shown = std::filesystem::proximate(folder, ec);
    return ec ? folder : shown;
}

/// Whether SDL can show a window here: a display, or a video driver asked for by name (the
/// offscreen one draws with no display at all). Without either SDL would pick its offscreen
/// driver by itself and the game would run in a window nobody sees.
bool displayAvailable(std::string& why) {
    // A variable that is set but empty counts as not set.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return true;
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

/// The game in a window; nothing when none can be opened (one message, then headless).
std::optional<int> runWindow(engine::Runtime& runtime, const AppSettings& settings,
                             const std::optional<std::filesystem::path>& projectFile,
                             frontend::Recorder* recorder) {
    frontend::WindowRun run;
    run.window.width = settings.width;
    run.window.height = settings.height;
    run.contentRoot = projectFile ? projectFile->parent_path() : std::filesystem::path(".");
    // Zero sets no limit, so the window runs until it is closed.
    run.frames = settings.framesGiven ? settings.frames : 0;
    run.screenshot = settings.screenshot;
    run.fps = settings.fps;
    run.uncapped = settings.uncapped;
    // Left unset, each frame's step is the real time since the last one.
    if (settings.stepGiven) run.fixedStep = settings.step;
    run.recorder = recorder;
    std::string why;
    std::unique_ptr<frontend::Frontend> window;
    // Either call fills why when it fails, so the message below has a reason to show in both
    // cases.
    if (displayAvailable(why)) window = frontend::Frontend::open(runtime, run, why);
    if (!window) {
        engine::Log::info("No window could be opened: " + why +
                          "; running headless (--headless skips the window)");
        // An empty result means that no frame was run here, which lets runGame go on headless with
        // the same runtime.
        return std::nullopt;
    }
    return window->run(std::cout);
}

} // namespace

// Returns 1 when the sandbox settings, the project or the recording can't be used, the window's
// own code after a window session, and 0 after a headless run that did all that was asked.
int runGame(const AppSettings& settings, std::string_view program) {
    std::optional<std::filesystem::path> projectFile = settings.project;
    // With --demo the default project is not looked for, which leaves the path empty and leads to
    // the demo scene below.
    if (!projectFile && !settings.demo) projectFile = findDefaultProject();
    engine::Runtime::Options options;
    options.prefs = engine::PreferenceStore::open(engine::dataDirectory(settings.dataDir) /
                                                  engine::kPreferenceFileName);
    engine::Runtime runtime(std::move(options));
    if (settings.trace) scenario::traceFrames(runtime);
    // The outside services are the local sandboxes; remote settings come from a file.
    std::filesystem::path remoteConfig = settings.remoteConfig.value_or(
        projectFile ? projectFile->parent_path() / "remote-config.json"
                    : std::filesystem::path("content/remote-config.json"));
    // The sandboxes get the same data folder as the preference store, so --data-dir moves both.
    auto& sandboxes = platform::installSandboxServices(runtime, remoteConfig,
                                                       engine::dataDirectory(settings.dataDir));
    std::vector<std::string> sandboxLines;
    if (settings.sandbox) {
        std::string error;
        auto read = readSandboxSettings(*settings.sandbox, error);
        // Reading and applying share one error string, and either failure ends the run before a
        // scene is loaded.
        if (!read || !read->apply(sandboxes, error)) {
            engine::Log::error(error);
            return 1;
        }
        // Kept for startRecording, which writes them into the scenario file so that a replay
        // starts with the same settings.
        sandboxLines = read->lines;
    }
    // Each launch picks differently, as players expect; scenario runs keep the fixed seed.
    engine::Random::initState(std::random_device{}());

    std::unique_ptr<frontend::Recorder> recorder;
    if (projectFile) {
        std::string error;
        auto project = engine::readProject(*projectFile, error);
        if (!project) {
            engine::Log::error(error);
            return 1;
        }
        engine::installProject(*project, runtime);
        // Scene 0 is loaded next, so the project has to list at least one.
        if (runtime.scenes().sceneCountInBuildSettings() == 0) {
            engine::Log::error(projectFile->string() + ": the project lists no scenes");
            return 1;
        }
        runtime.scenes().loadScene(0);
        if (settings.record) {
            recorder = startRecording(runtime, *settings.record, *projectFile, remoteConfig,
                                      sandboxLines, error);
            if (!recorder) {
                engine::Log::error(error);
                return 1;
            }
        }
    } else {
        runtime.scenes().loadScene(addDemoScene(runtime));
    }

    if (!settings.headless) {
        // The condition asks whether there is a code, not whether it is nonzero: a window session
        // that ends with 0 comes in here too.
        if (auto code = runWindow(runtime, settings, projectFile, recorder.get())) {
            std::string error;
            // The recording is closed after the last frame. If that fails the exit code becomes 1,
            // even when the session itself went well.
            if (recorder && !recorder->finish(runtime, error)) {
                engine::Log::error(error);
                code = 1;
            }
            runtime.prefs().save();
            std::cout << "window run: " << runtime.time().frameCount << " frames; active scene \""
                      << runtime.scenes().activeSceneName() << "\"\n"
                      << std::flush;
            return *code;
        }
    }

    // Reached with a recorder only when the window didn't open, since parseCommandLine refuses
    // --record with --headless. The run stops here instead of playing frames without the input
    // that was to be recorded.
    if (recorder) {
        engine::Log::error("nothing recorded in " + settings.record->string() +
                           ": --record needs the window");
        return 1;
    }
    // Every frame advances by the same step, whatever the real time: the default 600 frames of
    // 1/60 s make 10 s.
    engine::HeadlessDriver driver(runtime, settings.step);
    driver.runFrames(settings.frames);
    runtime.prefs().save();

    HeadlessSummary summary;
    summary.frames = runtime.time().frameCount;
    summary.gameSeconds = runtime.time().time;
    summary.activeScene = runtime.scenes().activeSceneName();
    summary.store = runtime.prefs().file();
    summary.program = std::string(program);
    summary.framesAsked = settings.frames;
    summary.scenarios = scenarioFolder(projectFile);
    std::cout << formatHeadlessSummary(summary) << std::flush;
    // The window was wanted but didn't open. The headless run and its summary still stand, but the
    // exit code tells a script that the picture is missing.
    if (settings.screenshot && !settings.headless) {
        engine::Log::error("no screenshot written to " + settings.screenshot->string() +
                           ": there was no window to draw in");
        return 1;
    }
    return 0;
}

} // namespace app
