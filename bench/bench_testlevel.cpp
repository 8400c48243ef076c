// A frame of the test level (tests/fixtures/testlevel) as the game runs it headless: the scene
// read from its file with every game component, the level controller, the first-person player
// with its pick manager casting its aim ray every frame, the on-screen controls, the guard with
// its navigation agent, animator and minimap marker, and the exit zone. The escape room is
// played: the player walks a circle on its movement axes near the guard, which chases it the
// whole time (destination set in every physics step, so a path is planned in every step).
// Each iteration is one frame of 1/50 s with one fixed step. The player's tag is cleared after
// the load, so the guard never catches it and the chase goes on.
#include "app/RegisterTypes.h"
#include "bench/ChaseFrames.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "game/Constant.h"
#include "game/Store.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "player/Patrol.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;

namespace {

constexpr double kStep = 0.02;

void BM_TestLevelEscapeFrame(benchmark::State& state) {
    Log::setStderrLevel(LogLevel::Warning); // the guard's state changes are error-level lines
    registerAllTypes(Registry::global());
    Runtime rt;
    std::string error;
    auto project = readProject(CRINDLE_TESTLEVEL_PROJECT, error);
    if (!project) {
        state.SkipWithError(error.c_str());
        return;
    }
    installProject(*project, rt);
    gameStore().setInt("ModeNum", 2);
    Constant::currentLevelMode2 = 1;
    rt.scenes().loadScene("TestLevel");
    // The guard comes in when the level's one-second opening cut scene ends.
    for (int i = 0; i < 60; ++i)
        rt.frame(kStep);

    auto* player = rt.findObjectOfType<platform::FirstPersonPlayer>();
    auto* camera = player ? platform::FirstPersonCamera::of(*player) : nullptr;
    auto* guard = rt.findObjectOfType<Patrol>();
    if (!camera || !guard) {
        state.SkipWithError("the test level has no player, camera or guard");
        return;
    }
    player->gameObject().setTag("Untagged");
    // A circle about 7.6 m across (4 m/s, turning 1.2 degrees a frame) between the guard and
    // the pillar, well short of the exit zone.
    player->teleport({38, 0, -8}, 0);
    Input::setAxis("Vertical", 1);
    rt.frame(kStep);

    bench::runChaseFrames(state, rt, kStep, *camera, player->transform(), *guard);
    Input::setAxis("Vertical", 0);
}
BENCHMARK(BM_TestLevelEscapeFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
