#include "app/Game.h"

#include "app/DemoScene.h"
#include "app/Paths.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "platform/sandbox/SandboxServices.h"
#include "scenario/FrameTrace.h"

#include <random>

namespace app {

int runGame(const AppSettings& settings) {
    std::optional<std::filesystem::path> projectFile = settings.project;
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
    platform::installSandboxServices(runtime, remoteConfig,
                                     engine::dataDirectory(settings.dataDir));
    if (!settings.headless)
        engine::Log::info("This build has no window front-end; running headless");
    // Each launch picks differently, as players expect; scenario runs keep the fixed seed.
    engine::Random::initState(std::random_device{}());

    if (projectFile) {
        std::string error;
        auto project = engine::readProject(*projectFile, error);
        if (!project) {
            engine::Log::error(error);
            return 1;
        }
        engine::installProject(*project, runtime);
        if (runtime.scenes().sceneCountInBuildSettings() == 0) {
            engine::Log::error(projectFile->string() + ": the project lists no scenes");
            return 1;
        }
        runtime.scenes().loadScene(0);
    } else {
        runtime.scenes().loadScene(addDemoScene(runtime));
    }

    engine::HeadlessDriver driver(runtime, settings.step);
    driver.runFrames(settings.frames);
    runtime.prefs().save();
    return 0;
}

} // namespace app
