// Physics on the shared workload (d): N static unit boxes, N/10 trigger volumes, 100 rays cast
// in every physics step that ignore the triggers. Each benchmark iteration is one frame of
// 1/60 s with one fixed step of 1/60 s (as the peer runs it); the figure is time per frame.
// A run is exactly the workload's 600 frames, so its ray hits can be checked against the exact
// answers; rays=0 measures the frame with its idle physics step alone.
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kFrames = 600;
constexpr int kRaysPerStep = 100;
constexpr std::uint32_t kSeed = 1;

// The portable generator the peer's workloads use.
struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) { next(); }
    std::uint32_t next() { return state = 1664525u * state + 1013904223u; }
    double nextFloat() { return ((next() >> 8) + 0.5) / 16777216.0; }
    int nextIndex(int n) { return static_cast<int>(nextFloat() * n); }
};

struct Ray {
    Vector3 from, direction;
};

/// Exact hits and hit-distance sums for seed 1 (double-precision geometry, no margins).
struct Expected {
    int n;
    int hits;
    double distanceSum;
};
constexpr Expected kExpected[] = {
    {100, 35717, 227294.168}, {1000, 44609, 308263.083}, {10000, 48636, 342399.655}};

class RayCaster : public Component {
public:
    const std::vector<Ray>* rays = nullptr;
    int perStep = 0;
    bool armed = false;
    int step = 0;
    int cast = 0, hits = 0, triggerHits = 0;
    double distanceSum = 0;

    void fixedUpdate() override {
        if (!armed) return;
        for (int r = 0; r < perStep; ++r) {
            const Ray& ray = (*rays)[static_cast<std::size_t>(step * perStep + r)];
            RaycastHit hit;
            ++cast;
            if (!Physics::raycast(ray.from, ray.direction, hit, 20)) continue;
            ++hits;
            distanceSum += hit.distance;
            if (hit.collider->isTrigger()) ++triggerHits;
        }
        ++step;
    }
};

void buildWorkload(Runtime& rt, int n) {
    int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Lcg layout(kSeed);
    GameObject& boxes = rt.createObject("Boxes");
    for (int i = 0; i < n; ++i) {
        int cx = i % grid, cz = i / grid;
        float u = static_cast<float>(layout.nextFloat());
        float v = static_cast<float>(layout.nextFloat());
        GameObject& o = rt.createObject("b", &boxes.transform());
        o.transform().setLocalPosition({4.0f * cx + 1 + 2 * u, 0.5f, 4.0f * cz + 1 + 2 * v});
        o.addComponent<BoxCollider>();
    }
    int triggers = std::max(1, n / 10);
    for (int i = 0; i < triggers; ++i) {
        int gx = layout.nextIndex(grid + 1);
        int gz = layout.nextIndex(grid + 1);
        GameObject& o = rt.createObject("t", &boxes.transform());
        o.transform().setLocalPosition({4.0f * gx, 1.5f, 4.0f * gz});
        auto& c = o.addComponent<BoxCollider>();
        c.setSize({3, 3, 3});
        c.setIsTrigger(true);
    }
}

std::vector<Ray> makeRays(int n) {
    int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    Lcg rays(kSeed + 1);
    std::vector<Ray> out;
    out.reserve(kFrames * kRaysPerStep);
    for (int i = 0; i < kFrames * kRaysPerStep; ++i) {
        int gx = rays.nextIndex(grid + 1);
        int gz = rays.nextIndex(grid + 1);
        double angle = 2 * M_PI * rays.nextFloat();
        out.push_back(
            {{4.0f * gx, 0.5f, 4.0f * gz},
             {static_cast<float>(std::cos(angle)), 0, static_cast<float>(std::sin(angle))}});
    }
    return out;
}

void BM_RayCasts(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int perStep = static_cast<int>(state.range(1));
    Runtime::Options options;
    options.fixedDeltaTime = kStep; // one physics step a frame, as the peer
    Runtime rt(std::move(options));
    std::vector<Ray> rays = makeRays(n);
    buildWorkload(rt, n);
    auto& caster = rt.createObject("Driver").addComponent<RayCaster>();
    caster.rays = &rays;
    caster.perStep = perStep;
    rt.frame(kStep); // start-up frame: the world takes in every collider; not timed
    caster.armed = true;

    for (auto _ : state)
        rt.frame(kStep);

    if (caster.step != kFrames) {
        state.SkipWithError("not one physics step per frame");
        return;
    }
    state.counters["hits"] = caster.hits;
    state.counters["hit_dist_sum"] = caster.distanceSum;
    state.counters["trigger_hits"] = caster.triggerHits;
    if (caster.triggerHits != 0) state.SkipWithError("a ray hit a trigger");
    if (perStep != kRaysPerStep) return;
    for (const Expected& e : kExpected) {
        if (e.n != n) continue;
        // Bullet's margin moves a few grazing hits either way; 1% is far more than that.
        double hitsOff = 100.0 * (caster.hits - e.hits) / e.hits;
        double sumOff = 100.0 * (caster.distanceSum - e.distanceSum) / e.distanceSum;
        state.counters["hits_off_pct"] = hitsOff;
        state.counters["dist_sum_off_pct"] = sumOff;
        if (std::fabs(hitsOff) > 1 || std::fabs(sumOff) > 1)
            state.SkipWithError("hits differ from the exact answers by more than 1%");
    }
}
BENCHMARK(BM_RayCasts)
    ->ArgNames({"n", "rays"})
    ->ArgsProduct({{100, 1000, 10000}, {kRaysPerStep, 0}})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
