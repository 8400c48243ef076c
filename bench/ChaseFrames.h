// The timed loop of the guard benchmarks: each iteration is one frame in which the player walks
// on (its movement axes already set) turning 1.2 degrees, with the guard after it. Reports the
// metres a frame the player walked (4 m/s is 0.08 at 1/50 s) and the share of frames the guard
// spent in the chase or its attack pose.
#pragma once

#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "player/Patrol.h"

#include <benchmark/benchmark.h>

namespace bench {

inline void runChaseFrames(benchmark::State& state, engine::Runtime& rt, double step,
                           platform::FirstPersonCamera& camera, engine::Transform& player,
                           const Patrol& guard) {
    long chaseFrames = 0;
    double walked = 0;
    for (auto _ : state) {
        camera.targetYaw += 1.2f;
        engine::Vector3 before = player.position();
        rt.frame(step);
        walked += (player.position() - before).length();
        chaseFrames +=
            guard.AIState == Patrol::State::Chase || guard.AIState == Patrol::State::Attack;
    }
    state.counters["walked"] = benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
    state.counters["chasing"] =
        benchmark::Counter(static_cast<double>(chaseFrames), benchmark::Counter::kAvgIterations);
}

} // namespace bench
