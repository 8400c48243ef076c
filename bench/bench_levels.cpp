// The shipped game headless, from its own project file (content/project.json) with every game
// component registered as the app does:
// - the load of the gameplay scene (GamePlay, its player, the 25 level part files and the
//   looks) with the companion scene it loads beside itself (the family house and its
//   navigation mesh). Cold is the first load in a runtime, so the house's mesh is built from
//   its geometry; again is the load that Next or Restart makes, which takes the cached mesh.
//   Reading and checking the project's scene files happens once per run and is measured apart.
// - a frame of the busiest levels: escape level 5 with both its guards chasing the player
//   (each plans a new path in every physics step), and care level 20, the longest day, while
//   the player walks round its first room.
// Each frame is 1/50 s with one fixed step, as the game steps headless.
#include "app/RegisterTypes.h"
#include "bench/ChaseFrames.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "game/Constant.h"
#include "game/Store.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "player/Patrol.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr double kStep = 0.02;

std::shared_ptr<const Project> project(benchmark::State& state) {
    Log::setStderrLevel(LogLevel::Error);
    registerAllTypes(Registry::global());
    std::string error;
    auto p = readProject(CRINDLE_PROJECT, error);
    if (!p) state.SkipWithError(error.c_str());
    return p;
}

// Mode 1 or 2 and its level number, as the level selection leaves them.
void chooseLevel(int mode, int level) {
    gameStore().setInt("ModeNum", mode);
    if (mode == 1)
        Constant::currentLevel = level;
    else
        Constant::currentLevelMode2 = level;
}

// The gameplay scene made the active one, then the companion scene it asks for and the house's
// navigation mesh: what stands between the load and the level's first frame. Each stage's wall
// time in milliseconds is added to `stages` when given.
struct Stages {
    double gamePlay = 0, companion = 0, mesh = 0;
};

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

bool loadGamePlay(Runtime& rt, int index, benchmark::State& state, Stages* stages = nullptr) {
    auto start = std::chrono::steady_clock::now();
    if (!rt.scenes().loadSceneNow(index)) {
        state.SkipWithError("the gameplay scene was refused");
        return false;
    }
    auto companion = std::chrono::steady_clock::now();
    rt.scenes().processPending();
    auto mesh = std::chrono::steady_clock::now();
    if (NavigationWorld* nav = NavigationWorld::find(rt)) nav->buildPending();
    if (stages) {
        stages->gamePlay += msSince(start) - msSince(companion);
        stages->companion += msSince(companion) - msSince(mesh);
        stages->mesh += msSince(mesh);
    }
    return true;
}

void reportStages(benchmark::State& state, const Stages& stages) {
    auto perIteration = [&](double ms) {
        return benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
    };
    state.counters["gameplay_ms"] = perIteration(stages.gamePlay);
    state.counters["companion_ms"] = perIteration(stages.companion);
    state.counters["mesh_ms"] = perIteration(stages.mesh);
}

void BM_ReadProject(benchmark::State& state) {
    if (!project(state)) return;
    for (auto _ : state) {
        std::string error;
        auto p = readProject(CRINDLE_PROJECT, error);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMillisecond);

void BM_GamePlayLoadCold(benchmark::State& state) {
    auto p = project(state);
    if (!p) return;
    Stages stages;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Runtime>();
        installProject(*p, *rt);
        chooseLevel(2, 5);
        int index = rt->scenes().buildIndexOf("GamePlay");
        state.ResumeTiming();
        if (!loadGamePlay(*rt, index, state, &stages)) break;
        state.PauseTiming();
        auto* nav = NavigationWorld::find(*rt);
        state.counters["mesh_builds"] = nav ? nav->buildCount() : 0;
        rt.reset();
        state.ResumeTiming();
    }
    reportStages(state, stages);
}
BENCHMARK(BM_GamePlayLoadCold)->Unit(benchmark::kMillisecond);

void BM_GamePlayLoadAgain(benchmark::State& state) {
    auto p = project(state);
    if (!p) return;
    Runtime rt;
    installProject(*p, rt);
    chooseLevel(2, 5);
    int index = rt.scenes().buildIndexOf("GamePlay");
    int empty = rt.scenes().addScene({"Empty", [](Scene&) { return true; }});
    if (!loadGamePlay(rt, index, state)) return;
    Stages stages;
    for (auto _ : state) {
        state.PauseTiming();
        rt.scenes().loadSceneNow(empty);
        state.ResumeTiming();
        if (!loadGamePlay(rt, index, state, &stages)) break;
    }
    reportStages(state, stages);
    auto* nav = NavigationWorld::find(rt);
    state.counters["mesh_builds"] = nav ? nav->buildCount() : 0;
    state.counters["mesh_reuses"] = nav ? nav->reuseCount() : 0;
}
BENCHMARK(BM_GamePlayLoadAgain)->Unit(benchmark::kMillisecond);

struct Level {
    Runtime rt;
    platform::FirstPersonPlayer* player = nullptr;
    platform::FirstPersonCamera* camera = nullptr;
};

// Loads a level and plays past its opening cut scene; the player's tag is cleared so no guard
// can catch it and end the chase.
bool startLevel(Level& level, int mode, int number, benchmark::State& state) {
    auto p = project(state);
    if (!p) return false;
    installProject(*p, level.rt);
    chooseLevel(mode, number);
    level.rt.scenes().loadScene("GamePlay");
    for (int i = 0; i < 200; ++i) // 4 s: the load, then the cut scene of 2.5 s (care: 3 s)
        level.rt.frame(kStep);
    level.player = level.rt.findObjectOfType<platform::FirstPersonPlayer>();
    level.camera = level.player ? platform::FirstPersonCamera::of(*level.player) : nullptr;
    if (!level.camera) {
        state.SkipWithError("the level has no player or camera");
        return false;
    }
    level.player->gameObject().setTag("Untagged");
    return true;
}

void BM_Escape5Frame(benchmark::State& state) {
    Level level;
    if (!startLevel(level, 2, 5, state)) return;
    std::vector<const Patrol*> guards;
    for (const char* path : {"Escape5/Guard", "Escape5/Guard2"}) {
        GameObject* o = level.rt.findByPath(path, false);
        Patrol* guard = o ? o->getComponent<Patrol>() : nullptr;
        if (!guard) {
            state.SkipWithError("escape level 5 has lost a guard");
            return;
        }
        // Both guards after the player wherever it is in the house, for the whole run.
        guard->StartChaseDistance = 100;
        guard->LoseDistance = 200;
        guards.push_back(guard);
    }
    // A circle about 3.8 m across (4 m/s, turning 2.4 degrees a frame) on the garden's lawn.
    level.player->teleport({0, 0, 13}, 90);
    Input::setAxis("Vertical", 1);
    level.rt.frame(kStep);
    bench::runChaseFrames(state, level.rt, kStep, *level.camera, level.player->transform(), guards,
                          2.4f);
    Input::setAxis("Vertical", 0);
}
BENCHMARK(BM_Escape5Frame)->Unit(benchmark::kMicrosecond);

void BM_Care20Frame(benchmark::State& state) {
    Level level;
    if (!startLevel(level, 1, 20, state)) return;
    // A small circle (turning 4 degrees a frame) from where the level puts the player.
    Input::setAxis("Vertical", 1);
    level.rt.frame(kStep);
    bench::runChaseFrames(state, level.rt, kStep, *level.camera, level.player->transform(), {},
                          4.f);
    Input::setAxis("Vertical", 0);
}
BENCHMARK(BM_Care20Frame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
