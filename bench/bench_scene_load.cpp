// Scene loading on the shared workload (e): a scene file of N objects, measured as (a) parse
// (text to the checked form), (b) instance + add (build into the scene and bring it to life)
// and (c) the whole load through the scene list. Two layouts: "plain", the peer's (a root and
// N children with a name and a position), and "components" (three small components on each
// child, two of them references). Grows from N = 1,000 to 10,000; should be close to linear.
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace engine;

namespace {

// The portable generator the peer's workloads use.
struct Lcg {
    std::uint32_t state;
    explicit Lcg(std::uint32_t seed) : state(seed) { next(); }
    std::uint32_t next() { return state = 1664525u * state + 1013904223u; }
    double nextFloat() { return ((next() >> 8) + 0.5) / 16777216.0; }
};

class Spin : public Component {
public:
    float speed = 1;
    Vector3 axis = Vector3::up();
    static void reflect(ComponentBuilder<Spin>& t) {
        CRINDLE_FIELD(t, speed);
        CRINDLE_FIELD(t, axis);
    }
};

class Stats : public Component {
public:
    int hp = 10;
    bool alive = true;
    std::string label;
    static void reflect(ComponentBuilder<Stats>& t) {
        CRINDLE_FIELD(t, hp);
        CRINDLE_FIELD(t, alive);
        CRINDLE_FIELD(t, label);
    }
};

class Link : public Component {
public:
    Ref<GameObject> next;
    Ref<Stats> stats;
    static void reflect(ComponentBuilder<Link>& t) {
        CRINDLE_FIELD(t, next);
        CRINDLE_FIELD(t, stats);
    }
};

enum Layout { Plain = 0, Components = 1 };

std::string sceneText(int n, Layout layout) {
    Lcg lcg(1);
    std::string text = "{\"objects\": [{\"name\": \"root\", \"children\": [\n";
    char line[512];
    for (int i = 0; i < n; ++i) {
        double u = lcg.nextFloat(), v = lcg.nextFloat();
        int len =
            std::snprintf(line, sizeof line,
                          "%s{\"name\": \"n%d\", \"transform\": {\"position\": [%.3f, 0, %.3f]}",
                          i ? ",\n" : "", i, 100 * u, 100 * v);
        text.append(line, static_cast<std::size_t>(len));
        if (layout == Components) {
            len = std::snprintf(line, sizeof line,
                                ", \"components\": [{\"type\": \"Spin\", \"fields\": {\"speed\": "
                                "%.2f, \"axis\": [0, 1, 0]}}, "
                                "{\"type\": \"Stats\", \"fields\": {\"hp\": %d, \"alive\": true, "
                                "\"label\": \"unit %d\"}}, "
                                "{\"type\": \"Link\", \"fields\": {\"next\": \"root/n%d\", "
                                "\"stats\": \"root/n%d\"}}]",
                                10 * u, i % 100, i, (i + 1) % n, i);
            text.append(line, static_cast<std::size_t>(len));
        }
        text += "}";
    }
    text += "\n]}]}\n";
    return text;
}

void registerTypes() {
    auto& r = Registry::global();
    CRINDLE_COMPONENT(r, Spin);
    CRINDLE_COMPONENT(r, Stats);
    CRINDLE_COMPONENT(r, Link);
}

std::shared_ptr<const SceneFile> parseOrDie(const std::string& text, benchmark::State& state) {
    std::string error;
    auto file = SceneFile::parse(text, "bench.json", error);
    if (!file) state.SkipWithError(error.c_str());
    return file;
}

void report(benchmark::State& state, int n) {
    state.SetComplexityN(n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// (a) Text to the checked form: JSON, types, fields, value kinds, the path index.
template <Layout L> void BM_Parse(benchmark::State& state) {
    registerTypes();
    int n = static_cast<int>(state.range(0));
    std::string text = sceneText(n, L);
    state.counters["file_bytes"] = static_cast<double>(text.size());
    for (auto _ : state) {
        auto file = parseOrDie(text, state);
        benchmark::DoNotOptimize(file);
        // Freeing the result is not part of reading it.
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
    report(state, n);
}

// (b) Instance + add: objects, components, fields, references, then awake and onEnable.
template <Layout L> void BM_InstanceAdd(benchmark::State& state) {
    registerTypes();
    int n = static_cast<int>(state.range(0));
    auto file = parseOrDie(sceneText(n, L), state);
    if (!file) return;
    Runtime rt;
    rt.createObject("Driver"); // the scene exists before the first build
    for (auto _ : state) {
        std::string error;
        GameObject* root = nullptr;
        if (!file->build(rt, error, nullptr, &root)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        rt.destroy(*root);
        rt.frame(1.0 / 60);
        state.ResumeTiming();
    }
    report(state, n);
}

// (c) The whole load of a listed scene: text to a live scene, replacing the one loaded.
template <Layout L> void BM_WholeLoad(benchmark::State& state) {
    registerTypes();
    int n = static_cast<int>(state.range(0));
    std::string text = sceneText(n, L);
    Runtime rt;
    std::string error;
    int empty = rt.scenes().addScene({"Empty", [](Scene&) { return true; }});
    int full = rt.scenes().addScene({"Full", [&](Scene&) {
                                         auto file = SceneFile::parse(text, "bench.json", error);
                                         return file && file->build(rt, error);
                                     }});
    for (auto _ : state) {
        if (!rt.scenes().loadSceneNow(full)) {
            state.SkipWithError(error.c_str());
            break;
        }
        state.PauseTiming();
        rt.scenes().loadSceneNow(empty);
        state.ResumeTiming();
    }
    report(state, n);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 2000, 5000, 10000})
        b->Arg(n);
    b->ArgName("n")->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

BENCHMARK_TEMPLATE(BM_Parse, Plain)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InstanceAdd, Plain)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_WholeLoad, Plain)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Parse, Components)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_InstanceAdd, Components)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_WholeLoad, Components)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
