// The occlusion culler on the rendering benchmark's room of N props: one frame's work (offer the
// room and every prop as occluders, test every prop) for the orbiting camera at a few angles,
// with the share of the props in view it hides and the main pass's triangles before and after.
// The props come from the same portable generator with seed 1 as bench/render/make_room.py.
#include "engine/render/PrimitiveMesh.h"
#include "frontend/OcclusionCuller.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using frontend::Mat4;
using frontend::OcclusionCuller;

class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) { next(); }
    std::uint32_t next() { return state_ = state_ * 1664525u + 1013904223u; }
    double unit() { return ((next() >> 8) + 0.5) / 16777216.0; }

private:
    std::uint32_t state_;
};

struct Prop {
    PrimitiveType shape;
    Mat4 model;
    float radius; // the renderer's bounding radius: the largest scale
};

std::vector<Prop> roomProps(int n) {
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                   PrimitiveType::Cylinder};
    Lcg rng(1);
    std::vector<Prop> props;
    for (int i = 0; i < n; ++i) {
        int kind = static_cast<int>(rng.unit() * 3);
        double x = -9.2 + 18.4 * rng.unit();
        double z = -9.2 + 18.4 * rng.unit();
        double yaw = 2 * 3.141592653589793 * rng.unit();
        double a = 0.2 + 0.8 * rng.unit(), b = 0.2 + 0.8 * rng.unit(), c = 0.2 + 0.8 * rng.unit();
        for (int k = 0; k < 3; ++k)
            rng.unit(); // the colour
        Vector3 size = kind == 0   ? Vector3(float(a), float(b), float(c))
                       : kind == 1 ? Vector3(float(a), float(a), float(a))
                                   : Vector3(float(a), float(b), float(a));
        // The cylinder primitive is 2 tall: half the scale gives the prop's height.
        Vector3 scale = kind == 2 ? Vector3(size.x, size.y / 2, size.z) : size;
        Quaternion q = Quaternion::euler(0, float(yaw * 180 / 3.141592653589793), 0);
        props.push_back({kinds[kind], Mat4::trs({float(x), size.y / 2, float(z)}, q, scale),
                         std::max({scale.x, scale.y, scale.z})});
    }
    return props;
}

std::vector<Mat4> roomBoxes() {
    auto box = [](Vector3 c, Vector3 s) { return Mat4::trs(c, Quaternion::identity(), s); };
    return {box({0, -0.1f, 0}, {20, 0.2f, 20}),       box({0, 3.1f, 0}, {20, 0.2f, 20}),
            box({0, 1.5f, -10.1f}, {20.4f, 3, 0.2f}), box({0, 1.5f, 10.1f}, {20.4f, 3, 0.2f}),
            box({-10.1f, 1.5f, 0}, {0.2f, 3, 20}),    box({10.1f, 1.5f, 0}, {0.2f, 3, 20})};
}

constexpr float kFov = 75, kNear = 0.05f, kWidth = 1280, kHeight = 720;

/// The camera on its pivot turned by `angle` degrees: 2.4 up and 7 out, looking at the
/// middle 0.4 up.
struct View {
    Mat4 viewProj;
    Vector3 eye;
    Quaternion rotation;
};
View orbit(float angle) {
    Quaternion pivot = Quaternion::euler(0, angle, 0);
    Quaternion rotation =
        pivot * Quaternion::euler(float(std::atan2(2.0, 7.0) * 180 / 3.141592653589793), 180, 0);
    Vector3 eye = pivot * Vector3{0, 2.4f, 7};
    return {Mat4::perspective(kFov, kWidth / kHeight, kNear, 100) * Mat4::view(eye, rotation), eye,
            rotation};
}

/// Triangles of the main pass for a prop, at the level of detail the renderer picks from its
/// size on the screen.
struct Detail {
    std::size_t triangles[4][3]{};
    Detail() {
        const int segments[3] = {16, 10, 6};
        for (int k = 0; k < 4; ++k)
            for (int l = 0; l < 3; ++l)
                triangles[k][l] =
                    engine::primitiveMeshData(static_cast<PrimitiveType>(k + 1), segments[l])
                        .triangleCount();
    }
    std::size_t of(const Prop& p, const View& v) const {
        float pixelsPerUnit = kHeight / (2 * std::tan(kFov * 3.14159265f / 360));
        float depth = (v.rotation.inverse() *
                       (Vector3{p.model.at(0, 3), p.model.at(1, 3), p.model.at(2, 3)} - v.eye))
                          .z;
        float across = p.radius * pixelsPerUnit / std::max(depth, kNear);
        int level = across > 64 ? 0 : across > 24 ? 1 : 2;
        return triangles[static_cast<int>(p.shape) - 1][level];
    }
};

struct FrameCounts {
    int inView = 0, hidden = 0, occluders = 0;
    std::size_t trianglesInView = 0, trianglesDrawn = 0;
};

std::vector<int> tickets;
std::vector<OcclusionCuller::Sight> sights;

FrameCounts frame(OcclusionCuller& culler, const std::vector<Prop>& props,
                  const std::vector<Mat4>& room, const View& view, const Detail* detail) {
    FrameCounts f;
    culler.begin(view.viewProj, int(kWidth), int(kHeight));
    for (const Mat4& m : room)
        culler.addOccluder(PrimitiveType::Box, m);
    tickets.clear();
    for (const Prop& p : props)
        tickets.push_back(culler.addOccluder(p.shape, p.model));
    culler.finish();
    sights.resize(tickets.size());
    culler.sightsOf(tickets.data(), tickets.size(), sights.data());
    for (std::size_t i = 0; i < props.size(); ++i) {
        const Prop& p = props[i];
        OcclusionCuller::Sight s = sights[i];
        if (s == OcclusionCuller::Sight::Outside) continue;
        ++f.inView;
        std::size_t t = detail ? detail->of(p, view) : 0;
        f.trianglesInView += t;
        if (s == OcclusionCuller::Sight::Hidden)
            ++f.hidden;
        else
            f.trianglesDrawn += t;
    }
    f.occluders = culler.figures().occluders;
    return f;
}

void report(benchmark::State& state, const FrameCounts& f) {
    state.counters["inView"] = f.inView;
    state.counters["culled"] = f.inView ? double(f.hidden) / f.inView : 0;
    state.counters["occluders"] = f.occluders;
    state.counters["trisInView"] = double(f.trianglesInView);
    state.counters["trisDrawn"] = double(f.trianglesDrawn);
}

/// One frame of the default culler at one orbit angle, as the renderer asks it (the tests in one
/// batch): args N, angle in degrees, and whether a helper thread shares the work (then the
/// time is the wall clock's, as for the renderer).
void BM_OcclusionFrame(benchmark::State& state) {
    auto props = roomProps(static_cast<int>(state.range(0)));
    auto room = roomBoxes();
    View view = orbit(static_cast<float>(state.range(1)));
    frontend::HelperThread helper;
    OcclusionCuller culler(OcclusionCuller::Settings{}, state.range(2) ? &helper : nullptr);
    static const Detail detail;
    FrameCounts counts = frame(culler, props, room, view, &detail);
    for (auto _ : state)
        benchmark::DoNotOptimize(frame(culler, props, room, view, nullptr).hidden);
    report(state, counts);
}
BENCHMARK(BM_OcclusionFrame)
    ->ArgsProduct({{1000, 5000}, {0, 90, 200, 300}, {0, 1}})
    ->ArgNames({"N", "angle", "helper"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

/// The buffer's rows and the occluder budget, over eight angles of the orbit at N = 5,000:
/// args rows, budget. The figures are the eight frames' averages.
void BM_OcclusionSettings(benchmark::State& state) {
    auto props = roomProps(5000);
    auto room = roomBoxes();
    OcclusionCuller::Settings settings;
    settings.height = static_cast<int>(state.range(0));
    settings.maxOccluders = static_cast<int>(state.range(1));
    OcclusionCuller culler(settings);
    static const Detail detail;
    std::vector<View> views;
    FrameCounts sum;
    for (int a = 0; a < 8; ++a) {
        views.push_back(orbit(float(a * 45 + 10)));
        FrameCounts f = frame(culler, props, room, views.back(), &detail);
        sum.inView += f.inView;
        sum.hidden += f.hidden;
        sum.occluders += f.occluders;
        sum.trianglesInView += f.trianglesInView;
        sum.trianglesDrawn += f.trianglesDrawn;
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            frame(culler, props, room, views[i++ % views.size()], nullptr).hidden);
    sum.inView /= 8;
    sum.hidden /= 8;
    sum.occluders /= 8;
    sum.trianglesInView /= 8;
    sum.trianglesDrawn /= 8;
    report(state, sum);
}
BENCHMARK(BM_OcclusionSettings)
    ->ArgsProduct({{96, 144, 216}, {512, 1024, 2048, 4096}})
    ->ArgNames({"rows", "budget"})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
