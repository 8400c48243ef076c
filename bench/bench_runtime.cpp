// The runtime's per-frame costs on the shared workloads: (a) N updating objects, (b) N routines
// re-arming random game-time waits, (c) 1% of N objects switched off and on every frame.
// Each benchmark iteration is one frame of 1/60 s; the figure is time per frame.
// Teardown: N root objects destroyed in one frame, and N root objects going with their scene;
// the figure is time per teardown, and ns_per_object should not grow with N.
#include "engine/runtime/Runtime.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;

// The portable generator the peer's workloads use.
struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) { next(); }
    std::uint32_t next() { return state = 1664525u * state + 1013904223u; }
    double nextFloat() { return ((next() >> 8) + 0.5) / 16777216.0; }
};

class Counter : public Component {
public:
    static inline std::uint64_t total = 0;
    void update() override { ++total; }
};

void buildCounters(Runtime& rt, int n, std::vector<GameObject*>* out = nullptr) {
    auto& parent = rt.createObject("Parent");
    for (int i = 0; i < n; ++i) {
        auto& o = rt.createObject("n", &parent.transform());
        o.addComponent<Counter>();
        if (out) out->push_back(&o);
    }
    rt.frame(kStep); // start() for everyone, outside the timed window
}

void BM_Update(benchmark::State& state) {
    Runtime rt;
    buildCounters(rt, static_cast<int>(state.range(0)));
    Counter::total = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        rt.frame(kStep);
        ++frames;
    }
    if (Counter::total != frames * static_cast<std::uint64_t>(state.range(0)))
        state.SkipWithError("update count mismatch");
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Update)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
public:
    static inline std::uint64_t fires = 0;
    Routine loop(Lcg lcg) {
        for (;;) {
            co_await WaitSeconds{10.0 * lcg.nextFloat()};
            ++fires;
        }
    }
};

void startWaiters(Runtime& rt, int n, std::vector<Waiter*>& waiters) {
    for (int i = 0; i < n; ++i) {
        auto* w = waiters[static_cast<std::size_t>(i)];
        std::uint32_t seed = static_cast<std::uint32_t>(1u + (i + 1u) * 2654435761u);
        w->startRoutine(w->loop(Lcg(seed)));
    }
    (void)rt;
}

void BM_TimedWaits(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Runtime rt;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < n; ++i)
        waiters.push_back(&rt.createObject("w").addComponent<Waiter>());
    rt.frame(kStep);
    startWaiters(rt, n, waiters);
    for (auto _ : state)
        rt.frame(kStep);
    state.counters["fires"] = static_cast<double>(Waiter::fires);
}
BENCHMARK(BM_TimedWaits)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cost of starting one routine (its first segment runs up to the first wait).
void BM_StartRoutine(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Runtime>();
        std::vector<Waiter*> waiters;
        for (int i = 0; i < n; ++i)
            waiters.push_back(&rt->createObject("w").addComponent<Waiter>());
        state.ResumeTiming();
        startWaiters(*rt, n, waiters);
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartRoutine)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ActivationChurn(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    int m = std::max(1, n / 100);
    Runtime rt;
    std::vector<GameObject*> objects;
    buildCounters(rt, n, &objects);
    long k = 0;
    for (auto _ : state) {
        if (k > 0)
            for (int j = 0; j < m; ++j)
                objects[static_cast<std::size_t>(((k - 1) * m + j) % n)]->setActive(true);
        for (int j = 0; j < m; ++j)
            objects[static_cast<std::size_t>((k * m + j) % n)]->setActive(false);
        rt.frame(kStep);
        ++k;
    }
    state.counters["switches_per_frame"] = 2.0 * m;
}
BENCHMARK(BM_ActivationChurn)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Marker : public Component {};

/// N root objects, each with one component, awake and started, in the active scene.
std::unique_ptr<Runtime> buildRoots(int n) {
    auto rt = std::make_unique<Runtime>();
    for (int i = 0; i < n; ++i)
        rt->createObject("r").addComponent<Marker>();
    rt->frame(kStep);
    return rt;
}

void perObject(benchmark::State& state) {
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Every root destroyed, then the frame whose end tears them down.
void BM_DestroyRoots(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = buildRoots(n);
        std::vector<GameObject*> roots = rt->scenes().activeScene()->rootObjects();
        state.ResumeTiming();
        for (GameObject* r : roots)
            rt->destroy(*r);
        rt->frame(kStep);
        state.PauseTiming();
        if (rt->objectCount() != 0) state.SkipWithError("roots left after the frame");
        rt.reset();
        state.ResumeTiming();
    }
    perObject(state);
}
BENCHMARK(BM_DestroyRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The runtime going away: its scene is unloaded root by root.
void BM_UnloadRoots(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = buildRoots(n);
        state.ResumeTiming();
        rt.reset();
    }
    perObject(state);
}
BENCHMARK(BM_UnloadRoots)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
