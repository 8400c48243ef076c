// The guard in an escape room: a frame with the first-person player walking a circle on its
// movement axes and the guard chasing it over the navigation mesh (destination set in every
// physics step, so a path is planned in every step). The room is 20 x 20 m with outer walls,
// two inner walls and a pillar; each iteration is one frame of 1/50 s with one fixed step.
// The player is not tagged "Player", so the guard never catches it and the chase goes on.
#include "bench/ChaseFrames.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "player/Patrol.h"
#include "tests/player/GuardSetUp.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

constexpr double kStep = 0.02;

void box(Runtime& rt, Transform& level, Vector3 at, Vector3 size) {
    GameObject& o = rt.createObject("Box", &level);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().setSize(size);
}

void BM_EscapeRoomFrame(benchmark::State& state) {
    Log::setStderrLevel(LogLevel::Warning); // the guard's state changes are error-level lines
    Runtime rt;
    GameObject& level = rt.createObject("Level");
    level.addComponent<NavMeshSurface>();
    Transform& t = level.transform();
    box(rt, t, {0, -0.5f, 0}, {20, 1, 20});
    box(rt, t, {0, 1.25f, 10}, {20, 2.5f, 0.2f});
    box(rt, t, {0, 1.25f, -10}, {20, 2.5f, 0.2f});
    box(rt, t, {10, 1.25f, 0}, {0.2f, 2.5f, 20});
    box(rt, t, {-10, 1.25f, 0}, {0.2f, 2.5f, 20});
    box(rt, t, {-5, 1.25f, 5}, {6, 2.5f, 0.2f});
    box(rt, t, {5, 1.25f, -5}, {0.2f, 2.5f, 6});
    box(rt, t, {6, 1, 6}, {1, 2, 1});

    GameObject& player = rt.createObject("Player");
    player.addComponent<platform::FirstPersonPlayer>();
    auto& camera =
        rt.createObject("Camera", &player.transform()).addComponent<platform::FirstPersonCamera>();

    Patrol& guard = test::makeGuard(rt, {-4, 0, -4}, &player.transform());

    // Walking a circle of about 4 m across: full forward, turning 1.2 degrees a frame.
    Input::setAxis("Vertical", 1);
    rt.frame(kStep);
    bench::runChaseFrames(state, rt, kStep, camera, player.transform(), guard);
}
BENCHMARK(BM_EscapeRoomFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
