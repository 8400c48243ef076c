// Navigation: building the mesh of a house-sized level (30 x 20 m, twelve rooms with doorways,
// furniture), and N agents walking between random rooms, one fixed step a frame.
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr double kStep = 0.02; // one frame is one fixed step

struct Lcg {
    std::uint32_t state = 1;
    float next01() {
        state = 1664525u * state + 1013904223u;
        return static_cast<float>((state >> 8) + 0.5) / 16777216.0f;
    }
};

void box(Runtime& rt, Transform& level, Vector3 at, Vector3 size) {
    GameObject& o = rt.createObject("Box", &level);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().setSize(size);
}

/// A floor from (0, 0) to (30, 20), inner walls every 7.5 m along x and 6.67 m along z with a
/// 1.2 m doorway in each wall segment, outer walls, and a table and a bed in every room.
NavMeshSurface& buildHouse(Runtime& rt) {
    GameObject& level = rt.createObject("House");
    auto& surface = level.addComponent<NavMeshSurface>();
    Transform& t = level.transform();
    box(rt, t, {15, -0.5f, 10}, {30, 1, 20});
    const float w = 30, d = 20, h = 2.5f, thick = 0.2f;
    box(rt, t, {w / 2, h / 2, 0}, {w, h, thick});
    box(rt, t, {w / 2, h / 2, d}, {w, h, thick});
    box(rt, t, {0, h / 2, d / 2}, {thick, h, d});
    box(rt, t, {w, h / 2, d / 2}, {thick, h, d});
    const float roomW = w / 4, roomD = d / 3, door = 1.2f;
    for (int i = 1; i < 4; ++i) // walls across x, one segment per row of rooms
        for (int r = 0; r < 3; ++r) {
            float z0 = r * roomD, z1 = z0 + roomD, mid = (z0 + z1) / 2;
            box(rt, t, {i * roomW, h / 2, (z0 + mid - door / 2) / 2},
                {thick, h, mid - door / 2 - z0});
            box(rt, t, {i * roomW, h / 2, (mid + door / 2 + z1) / 2},
                {thick, h, z1 - mid - door / 2});
        }
    for (int j = 1; j < 3; ++j)
        for (int c = 0; c < 4; ++c) {
            float x0 = c * roomW, x1 = x0 + roomW, mid = (x0 + x1) / 2;
            box(rt, t, {(x0 + mid - door / 2) / 2, h / 2, j * roomD},
                {mid - door / 2 - x0, h, thick});
            box(rt, t, {(mid + door / 2 + x1) / 2, h / 2, j * roomD},
                {x1 - mid - door / 2, h, thick});
        }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            float x = c * roomW, z = r * roomD;
            box(rt, t, {x + 2, 0.4f, z + 2}, {1.2f, 0.8f, 0.8f});    // table
            box(rt, t, {x + 5.5f, 0.3f, z + 4.5f}, {1.6f, 0.6f, 2}); // bed
        }
    return surface;
}

void BM_NavMeshBuildHouse(benchmark::State& state) {
    int polygons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Runtime rt;
            NavMeshSurface& surface = buildHouse(rt);
            state.ResumeTiming();
            NavigationWorld::find(rt)->buildPending();
            state.PauseTiming();
            polygons = surface.polygonCount();
        }
        state.ResumeTiming();
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildHouse)->Unit(benchmark::kMillisecond);

void BM_AgentsWalkingTheHouse(benchmark::State& state) {
    // Missed random destinations warn; the figure is about the steps.
    Log::setStderrLevel(LogLevel::Error);
    Runtime rt;
    buildHouse(rt);
    Lcg random;
    auto somewhere = [&random] {
        return Vector3{1 + random.next01() * 28, 0, 1 + random.next01() * 18};
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& o = rt.createObject("Agent");
        agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    // Random points fall in furniture now and then: try again until every agent stands.
    for (NavMeshAgent* a : agents)
        while (!a->Warp(somewhere())) {
        }
    rt.frame(kStep);
    long arrivals = 0;
    for (auto _ : state) {
        // A new room for every agent that arrived.
        for (NavMeshAgent* a : agents)
            if (!a->pathPending() && a->remainingDistance() < 0.1f) {
                while (!a->SetDestination(somewhere())) {
                }
                ++arrivals;
            }
        rt.frame(kStep);
    }
    state.counters["arrivals"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_AgentsWalkingTheHouse)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
