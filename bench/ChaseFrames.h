// The timed loop of the guard benchmarks: each iteration is one frame in which the player walks
// on (its movement axes already set) turning a fixed angle, with the guards after it. Reports the
// metres a frame the player walked (4 m/s is 0.08 at 1/50 s) and the share of frames the guards
// spent in the chase or their attack pose (averaged over the guards).
#pragma once

#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "player/Patrol.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace bench {

inline void runChaseFrames(benchmark::State& state, engine::Runtime& rt, double step,
                           platform::FirstPersonCamera& camera, engine::Transform& player,
                           const std::vector<const Patrol*>& guards, float turnDegrees = 1.2f) {
    long chaseFrames = 0;
    double walked = 0;
    for (auto _ : state) {
        camera.targetYaw += turnDegrees;
        engine::Vector3 before = player.position();
        rt.frame(step);
        walked += (player.position() - before).length();
        for (const Patrol* guard : guards)
            chaseFrames +=
                guard->AIState == Patrol::State::Chase || guard->AIState == Patrol::State::Attack;
    }
    state.counters["walked"] = benchmark::Counter(walked, benchmark::Counter::kAvgIterations);
    state.counters["chasing"] = benchmark::Counter(
        static_cast<double>(chaseFrames) / static_cast<double>(guards.empty() ? 1 : guards.size()),
        benchmark::Counter::kAvgIterations);
}

inline void runChaseFrames(benchmark::State& state, engine::Runtime& rt, double step,
                           platform::FirstPersonCamera& camera, engine::Transform& player,
                           const Patrol& guard) {
    runChaseFrames(state, rt, step, camera, player, {&guard});
}

} // namespace bench
