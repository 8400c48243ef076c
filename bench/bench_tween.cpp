// The tweening library's per-frame cost: N tweens running (a mix of properties and curves, all
// endless so the count holds), and a frame with no tween running against a runtime that never
// had one. Each benchmark iteration is one frame of 1/60 s; the figure is time per frame.
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace platform::tween;

namespace {

constexpr double kStep = 1.0 / 60.0;

void startTweens(Runtime& rt, int n) {
    auto& parent = rt.createObject("Parent");
    for (int i = 0; i < n; ++i) {
        auto& o = rt.createObject("n", &parent.transform());
        Ease ease = kEaseNames[static_cast<std::size_t>(i) % std::size(kEaseNames)].ease;
        float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
        TweenHandle h;
        switch (i % 4) {
        case 0:
            h = scaleTo(o.transform(), {2, 2, 2}, duration);
            break;
        case 1:
            h = moveTo(o.transform(), {1, 2, 3}, duration);
            break;
        case 2:
            h = anchorTo(o.addComponent<RectTransform>(), {100, 50}, duration);
            break;
        case 3:
            h = fadeTo(o.addComponent<CanvasGroup>(), 0, duration);
            break;
        }
        h.setEase(ease).setLoops(kEndless, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    rt.frame(kStep); // outside the timed window: every tween has started
}

void BM_TweensRunning(benchmark::State& state) {
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    startTweens(rt, n);
    for (auto _ : state)
        rt.frame(kStep);
    if (runningTweens() != n) state.SkipWithError("tween count changed");
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweensRunning)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An empty frame in a runtime whose tweens have all finished, against one that never had any:
// the idle library should not show.
void BM_EmptyFrameAfterTweens(benchmark::State& state) {
    Runtime rt;
    auto& o = rt.createObject("Once");
    scaleTo(o.transform(), {2, 2, 2}, 0.01f);
    rt.frame(kStep);
    rt.frame(kStep);
    if (runningTweens() != 0) state.SkipWithError("the tween did not finish");
    for (auto _ : state)
        rt.frame(kStep);
}
BENCHMARK(BM_EmptyFrameAfterTweens)->Unit(benchmark::kNanosecond);

void BM_EmptyFrameNeverTweened(benchmark::State& state) {
    Runtime rt;
    rt.createObject("Once");
    rt.frame(kStep);
    for (auto _ : state)
        rt.frame(kStep);
}
BENCHMARK(BM_EmptyFrameNeverTweened)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
