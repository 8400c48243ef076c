// The occlusion culler: what it hides in small scenes with known answers, and, for random scenes,
// that nothing it hides could be seen, checked by casting rays against the meshes as drawn.
#include "engine/render/PrimitiveMesh.h"
#include "frontend/OcclusionCuller.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using frontend::Mat4;
using frontend::OcclusionCuller;
using Sight = OcclusionCuller::Sight;

constexpr float kNear = 0.05f;

Mat4 cameraLooking(Vector3 eye, Vector3 target, float aspect = 16.0f / 9.0f) {
    return Mat4::perspective(75, aspect, kNear, 100) *
           Mat4::view(eye, Quaternion::lookRotation(target - eye));
}
Mat4 boxAt(Vector3 centre, Vector3 size, Quaternion rotation = Quaternion::identity()) {
    return Mat4::trs(centre, rotation, size);
}

struct Occluder {
    PrimitiveType shape;
    Mat4 model;
};

/// The room the rendering benchmark draws: floor, ceiling and four walls.
std::vector<Occluder> room() {
    return {{PrimitiveType::Box, boxAt({0, -0.1f, 0}, {20, 0.2f, 20})},
            {PrimitiveType::Box, boxAt({0, 3.1f, 0}, {20, 0.2f, 20})},
            {PrimitiveType::Box, boxAt({0, 1.5f, -10.1f}, {20.4f, 3, 0.2f})},
            {PrimitiveType::Box, boxAt({0, 1.5f, 10.1f}, {20.4f, 3, 0.2f})},
            {PrimitiveType::Box, boxAt({-10.1f, 1.5f, 0}, {0.2f, 3, 20})},
            {PrimitiveType::Box, boxAt({10.1f, 1.5f, 0}, {0.2f, 3, 20})}};
}

TEST(OcclusionCuller, HidesWhatIsSurelyBehindAndKeepsEverythingElse) {
    const Vector3 eye{0, 1, -5};
    const Mat4 wall = boxAt({0, 1, 0}, {4, 3, 0.2f});
    const Mat4 floor = boxAt({0, -0.1f, 0}, {40, 0.2f, 40});
    struct Case {
        const char* what;
        Vector3 eye;
        std::vector<Occluder> occluders;
        Mat4 tested; // the unit box under it
        Sight expected;
    } cases[] = {
        {"behind a big near box",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Hidden},
        {"just behind it, nearly touching",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, 0.2f}, {1, 1, 0.1f}),
         Sight::Hidden},
        {"peeking out at its side",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({3.3f, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"peeking out above it",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 3.5f, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"in front of it",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, -1}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"reaching through it",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, 0}, {0.5f, 0.5f, 2}),
         Sight::Seen},
        {"straddling the near plane",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, -4.97f}, {0.1f, 0.1f, 0.1f}),
         Sight::Seen},
        // The wall's face is nearer than the near plane: cut away, it shows what is behind.
        {"behind a wall cut by the near plane",
         {0, 1, -0.13f},
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"under the floor the eye stands over",
         eye,
         {{PrimitiveType::Box, floor}},
         boxAt({0, -1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Hidden},
        {"standing on that floor",
         eye,
         {{PrimitiveType::Box, floor}},
         boxAt({0, 0.25f, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"a flat mat lying on it",
         eye,
         {{PrimitiveType::Box, floor}},
         boxAt({0, 0.005f, 1}, {2, 0.01f, 2}),
         Sight::Seen},
        {"behind a ball",
         eye,
         {{PrimitiveType::Sphere, boxAt({0, 1, 0}, {2, 2, 2})}},
         boxAt({0, 1, 3}, {0.2f, 0.2f, 0.2f}),
         Sight::Hidden},
        // Inside the ball's bounding square on the screen, outside its round outline.
        {"behind a ball's corner",
         eye,
         {{PrimitiveType::Sphere, boxAt({0, 1, 0}, {2, 2, 2})}},
         boxAt({1.3f, 2.3f, 3}, {0.2f, 0.2f, 0.2f}),
         Sight::Seen},
        {"behind a cylinder",
         eye,
         {{PrimitiveType::Cylinder, boxAt({0, 1, 0}, {2, 1.5f, 2})}},
         boxAt({0, 1, 3}, {0.5f, 1.5f, 0.5f}),
         Sight::Hidden},
        {"behind a capsule",
         eye,
         {{PrimitiveType::Capsule, boxAt({0, 1, 0}, {2, 2, 2})}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Hidden},
        {"behind a plane, which is no occluder",
         eye,
         {{PrimitiveType::Plane, boxAt({0, 1, 0}, {1, 1, 1}, Quaternion::euler(90, 0, 0))}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"behind the eye",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({0, 1, -7}, {0.5f, 0.5f, 0.5f}),
         Sight::Outside},
        {"beside the view",
         eye,
         {{PrimitiveType::Box, wall}},
         boxAt({30, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Outside},
        // The eye inside a box sees none of it (its faces turn away).
        {"seen from inside a box",
         eye,
         {{PrimitiveType::Box, boxAt(eye, {3, 3, 3})}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"seen from inside a cylinder",
         eye,
         {{PrimitiveType::Cylinder, boxAt(eye + Vector3{0, 0, 1.2f}, {4, 2, 4})}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
        {"seen from inside a ball",
         eye,
         {{PrimitiveType::Sphere, boxAt(eye + Vector3{0, 0, 0.4f}, {1, 1, 1})}},
         boxAt({0, 1, 3}, {0.5f, 0.5f, 0.5f}),
         Sight::Seen},
    };
    for (const Case& c : cases) {
        OcclusionCuller culler;
        ASSERT_TRUE(culler.begin(cameraLooking(c.eye, c.eye + Vector3{0, 0, 1}), 1280, 720))
            << c.what;
        for (const Occluder& o : c.occluders)
            culler.addOccluder(o.shape, o.model);
        EXPECT_EQ(culler.sightOfBox(c.tested), c.expected) << c.what;
    }
}

TEST(OcclusionCuller, ARoundBodyIsTestedByItsOwnOutlineNotItsBox) {
    // Behind a wall whose right edge is a few pixels past a round body's outline, but not past
    // the corners of the box around it (a cylinder turned by 45 degrees shows its box's
    // diagonal); and the same body moved right until a sliver of it shows.
    const Vector3 eye{0, 1, -5};
    const Mat4 wall = boxAt({0, 1, 0}, {4, 3, 0.2f});
    const Quaternion turned = Quaternion::euler(0, 45, 0);
    struct Case {
        const char* what;
        PrimitiveType shape;
        Mat4 model;
        Sight byTicket, byBox;
    } cases[] = {
        {"a ball just behind the edge", PrimitiveType::Sphere, boxAt({2.45f, 1, 4}, {2, 2, 2}),
         Sight::Hidden, Sight::Seen},
        {"a ball peeking past it", PrimitiveType::Sphere, boxAt({2.75f, 1, 4}, {2, 2, 2}),
         Sight::Seen, Sight::Seen},
        {"a cylinder just behind the edge", PrimitiveType::Cylinder,
         boxAt({2.45f, 1, 4}, {2, 1, 2}, turned), Sight::Hidden, Sight::Seen},
        {"a cylinder peeking past it", PrimitiveType::Cylinder,
         boxAt({2.75f, 1, 4}, {2, 1, 2}, turned), Sight::Seen, Sight::Seen},
    };
    for (const Case& c : cases) {
        OcclusionCuller culler;
        ASSERT_TRUE(culler.begin(cameraLooking(eye, eye + Vector3{0, 0, 1}), 1280, 720));
        culler.addOccluder(PrimitiveType::Box, wall);
        int ticket = culler.addOccluder(c.shape, c.model);
        EXPECT_EQ(culler.sightOf(ticket), c.byTicket) << c.what;
        EXPECT_EQ(culler.sightOfBox(OcclusionCuller::boundsOf(c.shape, c.model)), c.byBox)
            << c.what;
    }
}

TEST(OcclusionCuller, TheRoomHidesWhatIsOutsideItButNothingInside) {
    // The benchmark's orbit: 2.4 up and 7 out, looking at the middle 0.4 up, at a few angles.
    for (float angle : {0.0f, 37.0f, 90.0f, 200.0f, 315.0f}) {
        Quaternion turn = Quaternion::euler(0, angle, 0);
        Vector3 eye = turn * Vector3{0, 2.4f, 7};
        OcclusionCuller culler;
        ASSERT_TRUE(culler.begin(cameraLooking(eye, {0, 0.4f, 0}), 1280, 720));
        for (const Occluder& o : room())
            culler.addOccluder(o.shape, o.model);
        // Standing on the floor anywhere, against the walls, in the corners, hanging from the
        // ceiling: all seen when on the screen.
        int seen = 0;
        for (float x = -9.75f; x <= 9.8f; x += 1.5f)
            for (float z = -9.75f; z <= 9.8f; z += 1.5f)
                for (float y : {0.25f, 2.75f}) {
                    Sight s = culler.sightOfBox(boxAt({x, y, z}, {0.5f, 0.5f, 0.5f}));
                    EXPECT_NE(s, Sight::Hidden) << x << " " << y << " " << z << " at " << angle;
                    seen += s == Sight::Seen;
                }
        EXPECT_GT(seen, 50) << angle;
        // Beyond the walls, and under the floor. (Not behind a corner: the pixels along it
        // hold neither wall wholly, and show what is behind.)
        Vector3 ahead = Vector3{-eye.x, 0, -eye.z}.normalized();
        Vector3 side{ahead.z, 0, -ahead.x};
        int beyond = 0;
        for (float across : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f}) {
            Vector3 d = (ahead + side * across).normalized();
            Vector3 from{eye.x, 1.5f, eye.z};
            float t = std::min((d.x > 0 ? 10 - from.x : -10 - from.x) / d.x,
                               (d.z > 0 ? 10 - from.z : -10 - from.z) / d.z);
            Vector3 wall = from + d * t;
            if (std::min(10 - std::fabs(wall.x), 10 - std::fabs(wall.z)) < 1e-3f &&
                std::max(10 - std::fabs(wall.x), 10 - std::fabs(wall.z)) < 1)
                continue;
            ++beyond;
            EXPECT_EQ(culler.sight(wall + d * 3, 0.5f), Sight::Hidden) << across << " at " << angle;
        }
        EXPECT_GE(beyond, 2);
        EXPECT_EQ(culler.sight(engine::Bounds{{0, -1.5f, 0}, {1, 1, 1}}), Sight::Hidden) << angle;
    }
}

TEST(OcclusionCuller, KeepsTheBiggestOccludersWithinItsBudget) {
    OcclusionCuller::Settings settings;
    settings.maxOccluders = 1;
    OcclusionCuller culler(settings);
    ASSERT_TRUE(culler.begin(cameraLooking({0, 1, -5}, {0, 1, 0}), 1280, 720));
    culler.addOccluder(PrimitiveType::Box, boxAt({2, 1, 0}, {0.5f, 0.5f, 0.5f}));
    culler.addOccluder(PrimitiveType::Box, boxAt({-1, 1, 0}, {2, 3, 0.2f}));
    int away = culler.addOccluder(PrimitiveType::Box, boxAt({40, 1, 0}, {9, 9, 9}));
    // Behind the wall: a box drawn after it (found hidden then), a mesh of a file (whose
    // bounds the culler does not know).
    int behind = culler.addOccluder(PrimitiveType::Box, boxAt({-1, 1, 3}, {0.3f, 0.3f, 0.3f}));
    int file = culler.addOccluder(PrimitiveType::None, boxAt({-1, 1, 3}, {0.3f, 0.3f, 0.3f}));
    EXPECT_EQ(culler.sightOfBox(boxAt({-1, 1, 3}, {0.3f, 0.3f, 0.3f})), Sight::Hidden);
    EXPECT_EQ(culler.sightOfBox(boxAt({2, 1, 1}, {0.1f, 0.1f, 0.1f})), Sight::Seen);
    EXPECT_EQ(culler.figures().candidates, 3); // the file's mesh occludes nothing
    EXPECT_EQ(culler.figures().occluders, 1);
    EXPECT_EQ(culler.sightOf(away), Sight::Outside);
    EXPECT_EQ(culler.sightOf(behind), Sight::Hidden);
    EXPECT_EQ(culler.sightOf(file), Sight::Seen);
    EXPECT_EQ(culler.sightOf(-1), Sight::Seen);

    // A new frame starts empty; an orthographic view occludes nothing.
    ASSERT_TRUE(culler.begin(cameraLooking({0, 1, -5}, {0, 1, 0}), 1280, 720));
    EXPECT_EQ(culler.sightOfBox(boxAt({-1, 1, 3}, {0.3f, 0.3f, 0.3f})), Sight::Seen);
    EXPECT_FALSE(culler.begin(Mat4::ortho(-5, 5, -3, 3, 0.1f, 100) *
                                  Mat4::view({0, 1, -5}, Quaternion::identity()),
                              1280, 720));
    culler.addOccluder(PrimitiveType::Box, boxAt({-1, 1, 0}, {2, 3, 0.2f}));
    EXPECT_EQ(culler.sightOfBox(boxAt({-1, 1, 3}, {0.3f, 0.3f, 0.3f})), Sight::Seen);
}

// With a helper thread, half the occluders are drawn into a buffer of its own and merged: the
// buffer must come out the same, batched answers must match single ones, and what it hides the
// culler alone hides too (a half skips only what its own occluders cover).
TEST(OcclusionCuller, AHelperThreadSharesTheWorkAndChangesNoAnswer) {
    frontend::HelperThread helper;
    ASSERT_TRUE(helper.running());
    std::mt19937 rng(11);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule};
    int hiddenAlone = 0, hiddenHelped = 0;
    for (int scene = 0; scene < 6; ++scene) {
        OcclusionCuller alone, helped(OcclusionCuller::Settings{}, &helper);
        Mat4 viewProj = cameraLooking({0, 2.4f, -7}, {0, 0.4f, 0});
        ASSERT_TRUE(alone.begin(viewProj, 1280, 720));
        ASSERT_TRUE(helped.begin(viewProj, 1280, 720));
        std::vector<int> tickets;
        for (const Occluder& o : room()) {
            tickets.push_back(alone.addOccluder(o.shape, o.model));
            EXPECT_EQ(helped.addOccluder(o.shape, o.model), tickets.back());
        }
        for (int i = 0; i < 400 + 300 * scene; ++i) {
            PrimitiveType shape = shapes[rng() % 4];
            Vector3 size{uniform(0.2f, 1), uniform(0.2f, 1), uniform(0.2f, 1)};
            Mat4 model = Mat4::trs({uniform(-9, 9), size.y / 2, uniform(-9, 9)},
                                   Quaternion::euler(0, uniform(0, 360), 0), size);
            tickets.push_back(alone.addOccluder(shape, model));
            EXPECT_EQ(helped.addOccluder(shape, model), tickets.back());
        }
        std::vector<Sight> batch(tickets.size());
        helped.sightsOf(tickets.data(), tickets.size(), batch.data());
        alone.finish();
        EXPECT_EQ(helped.depth(), alone.depth()) << "scene " << scene;
        EXPECT_EQ(helped.figures().candidates, alone.figures().candidates);
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            Sight single = helped.sightOf(tickets[i]);
            ASSERT_EQ(batch[i], single) << "scene " << scene << ", ticket " << i;
            Sight reference = alone.sightOf(tickets[i]);
            if (single != Sight::Seen) {
                ASSERT_EQ(reference, single) << "scene " << scene << ", ticket " << i;
            }
            hiddenHelped += single == Sight::Hidden;
            hiddenAlone += reference == Sight::Hidden;
        }
    }
    EXPECT_GT(hiddenHelped, 0.95 * hiddenAlone);
}

// --- the reference: rays against the meshes as drawn -------------------------------------------

/// A convex mesh as its face planes (n.p <= d inside), in the mesh's own units. Round meshes
/// take the planes of every level of detail the renderer draws them with, so a ray meets the
/// part common to all of them: whichever is drawn hides at least that.
struct Solid {
    std::vector<std::array<double, 4>> planes;
};

Solid solidOf(PrimitiveType shape) {
    Solid s;
    std::vector<int> levels =
        shape == PrimitiveType::Box ? std::vector<int>{4} : std::vector<int>{6, 10, 16};
    for (int segments : levels) {
        engine::MeshData d = engine::primitiveMeshData(shape, segments);
        for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
            Vector3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                    c = d.positions[d.indices[t + 2]];
            Vector3 n = engine::cross(b - a, c - a);
            if (n.length() < 1e-7f) continue;
            n = n.normalized();
            double dist = engine::dot(n, a);
            if (dist < 0) {
                n = -n;
                dist = -dist;
            }
            s.planes.push_back({n.x, n.y, n.z, dist});
        }
    }
    return s;
}

struct Body {
    PrimitiveType shape;
    Mat4 model;
    Mat4 inverse; // world to the mesh's own space
    const Solid* solid;
    Vector3 centre;
    float radius;
};

Mat4 inverseOf(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 unscale = Mat4::trs({}, Quaternion::identity(), {1 / s.x, 1 / s.y, 1 / s.z});
    return unscale * Mat4::view(t, q);
}

/// The depth (clip w, which grows by 1 a unit of `dir`) where the ray first meets the body's
/// drawn front faces beyond the near plane, or infinity.
double entryDepth(const Body& b, Vector3 eye, Vector3 dir) {
    Vector3 o = b.inverse.transformPoint(eye);
    Vector3 d = b.inverse.transformPoint(eye + dir) - o;
    double enter = -std::numeric_limits<double>::infinity(),
           leave = std::numeric_limits<double>::infinity();
    for (const auto& p : b.solid->planes) {
        double denom = p[0] * d.x + p[1] * d.y + p[2] * d.z;
        double num = p[3] - (p[0] * o.x + p[1] * o.y + p[2] * o.z);
        if (denom == 0) {
            if (num < 0) return std::numeric_limits<double>::infinity();
        } else if (denom < 0) {
            enter = std::max(enter, num / denom);
        } else {
            leave = std::min(leave, num / denom);
        }
    }
    // From inside, or cut open by the near plane: its faces there are not drawn.
    if (enter > leave || enter < kNear) return std::numeric_limits<double>::infinity();
    return enter;
}

/// A point on the true surface of a sphere (radius 0.5) or a cylinder (radius 0.5, 2 tall) in
/// its own space: for the first k, on the outline seen from `eye` (the sphere's circle where
/// the eye's lines touch it, the cylinder's end circles); then anywhere on it.
template <class Uniform>
Vector3 roundSurfacePoint(const Body& b, Vector3 eye, int k, Uniform& uniform) {
    float a = uniform(0, 6.2831853f);
    if (b.shape == PrimitiveType::Cylinder) {
        float y = uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
        if (k < 16) return {0.5f * std::cos(a), y, 0.5f * std::sin(a)};
        if (k % 2) return {0.5f * std::cos(a), uniform(-1, 1), 0.5f * std::sin(a)};
        float r = 0.5f * std::sqrt(uniform(0, 1));
        return {r * std::cos(a), y, r * std::sin(a)};
    }
    Vector3 e = b.inverse.transformPoint(eye);
    float dist = e.length();
    if (k < 16 && dist > 0.5f) {
        Vector3 axis = e / dist;
        Vector3 u =
            engine::cross(axis, std::fabs(axis.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0})
                .normalized();
        Vector3 v = engine::cross(axis, u);
        float lift = 0.25f / dist, ring = std::sqrt(0.25f - lift * lift);
        return axis * lift + u * (ring * std::cos(a)) + v * (ring * std::sin(a));
    }
    Vector3 d{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
    return d.normalized() * 0.5f;
}

TEST(OcclusionCuller, NothingItHidesInRandomScenesCouldBeSeen) {
    const Solid solids[] = {solidOf(PrimitiveType::Box), solidOf(PrimitiveType::Sphere),
                            solidOf(PrimitiveType::Cylinder), solidOf(PrimitiveType::Capsule)};
    const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule};
    std::mt19937 rng(7);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    int hidden = 0, tested = 0, samples = 0;
    for (int scene = 0; scene < 160; ++scene) {
        std::vector<Body> bodies;
        // Crowds of bodies of all sizes with a wall among them; and, every other scene, one
        // round body with small ones just behind its outline, where an occluder reaching past
        // the drawn mesh would hide what shows.
        bool rim = scene % 3 == 1, flush = scene % 3 == 2;
        int count = rim || flush ? 60 : 20 + scene % 30;
        Vector3 wall;
        float size = uniform(1.5f, 3);
        for (int i = 0; i < count; ++i) {
            auto kind = static_cast<std::size_t>(rng() % 4);
            Vector3 t{uniform(-4, 4), uniform(-2.5f, 2.5f), uniform(-1, 12)};
            Quaternion q = scene % 3 == 0 ? Quaternion::euler(0, uniform(0, 360), 0)
                                          : Quaternion::euler(uniform(0, 360), uniform(0, 360),
                                                              uniform(0, 360));
            Vector3 s{uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 3)};
            if (i == 0 && !rim)
                s = wall = {uniform(3, 8), uniform(3, 6), uniform(0.1f, 1)}; // a wall
            if (flush && i == 0) {
                // ... and small bodies all but touching its back, some peeking out.
                t = {0, 0, 2};
                q = Quaternion::identity();
            } else if (flush) {
                s = {uniform(0.05f, 0.6f), uniform(0.05f, 0.6f), uniform(0.05f, 0.6f)};
                Mat4 shape = OcclusionCuller::boundsOf(shapes[kind], Mat4::trs({}, q, s));
                float front = 0;
                for (int k = 0; k < 8; ++k)
                    front = std::min(
                        front, shape
                                   .transformPoint({k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f,
                                                    k & 4 ? 0.5f : -0.5f})
                                   .z);
                t = {uniform(-0.6f, 0.6f) * wall.x, uniform(-0.6f, 0.6f) * wall.y,
                     2 + wall.z / 2 - front + uniform(0, 0.03f)};
            }
            if (rim && i == 0) {
                kind = 1 + rng() % 3;
                t = {0, 0, 2};
                s = {size * uniform(0.8f, 1), size * uniform(0.6f, 1), size * uniform(0.8f, 1)};
            } else if (rim) {
                float z = uniform(2.8f, 7), spread = 0.6f * size * (z + 2) / 4;
                t = {uniform(-spread, spread), uniform(-spread, spread), z};
                s = {uniform(0.03f, 0.3f), uniform(0.03f, 0.3f), uniform(0.03f, 0.3f)};
            }
            Mat4 model = Mat4::trs(t, q, s);
            float radius = std::max({s.x, s.y, s.z}) * 1.01f;
            bodies.push_back({shapes[kind], model, inverseOf(t, q, s), &solids[kind], t, radius});
        }
        Vector3 eye{uniform(-1, 1), uniform(-1, 1), uniform(-3, -1)};
        Vector3 target{uniform(-1, 1), uniform(-1, 1), 6};
        if (rim) {
            eye = {uniform(-0.3f, 0.3f), uniform(-0.3f, 0.3f), -2};
            target = {0, 0, 6};
        }
        float aspect = scene % 2 ? 16.0f / 9.0f : 4.0f / 3.0f;
        Mat4 viewProj = cameraLooking(eye, target, aspect);
        OcclusionCuller::Settings settings;
        settings.height = scene % 4 == 0 ? 60 : 144;
        OcclusionCuller culler(settings);
        ASSERT_TRUE(culler.begin(viewProj, static_cast<int>(aspect * 720), 720));
        std::vector<int> tickets;
        for (const Body& b : bodies)
            tickets.push_back(culler.addOccluder(b.shape, b.model));

        // Is the point seen? On the screen and in front of the near plane, and no other body's
        // drawn faces nearer along its ray.
        auto seen = [&](std::size_t self, Vector3 p) {
            Vector3 c = viewProj.transformPoint(p);
            float w = 0;
            for (int k = 0; k < 3; ++k)
                w += viewProj.at(3, k) * (&p.x)[k];
            w += viewProj.at(3, 3);
            if (w <= kNear || std::fabs(c.x) > 1 || std::fabs(c.y) > 1) return false;
            Vector3 dir = (p - eye) / w;
            for (std::size_t o = 0; o < bodies.size(); ++o) {
                if (o == self) continue;
                // Cheap miss first: the ray passes the bounding sphere.
                Vector3 toC = bodies[o].centre - eye;
                float along = engine::dot(toC, dir.normalized());
                if ((toC - dir.normalized() * along).length() > bodies[o].radius) continue;
                if (entryDepth(bodies[o], eye, dir) < w * (1 - 1e-6)) return false;
            }
            return true;
        };
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Mat4 bounds = OcclusionCuller::boundsOf(bodies[i].shape, bodies[i].model);
            // The kinds of volume: the mesh's box (by itself and by the body's ticket), its
            // world box, its sphere.
            Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
            for (int k = 0; k < 8; ++k) {
                Vector3 p = bounds.transformPoint(
                    {k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f});
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
            engine::Bounds world{(lo + hi) * 0.5f, hi - lo};
            Vector3 centre = world.center;
            float radius = (hi - lo).length() * 0.5f;
            for (int volume = 0; volume < 4; ++volume) {
                Sight s = volume == 0   ? culler.sightOfBox(bounds)
                          : volume == 1 ? culler.sight(world)
                          : volume == 2 ? culler.sight(centre, radius)
                                        : culler.sightOf(tickets[i]);
                ++tested;
                if (s != Sight::Hidden) continue;
                ++hidden;
                // Every point of a hidden volume is hidden: its corners, points on its edges
                // (where its outline runs) and on its faces.
                const bool round = bodies[i].shape == PrimitiveType::Sphere ||
                                   bodies[i].shape == PrimitiveType::Cylinder;
                for (int k = 0; k < 64; ++k) {
                    Vector3 p;
                    if (volume == 3 && round) {
                        // A sphere's or a cylinder's ticket is tested by its own outline:
                        // points of its true surface (the drawn meshes lie inside it), the
                        // outline's among them.
                        p = bodies[i].model.transformPoint(
                            roundSurfacePoint(bodies[i], eye, k, uniform));
                    } else if (volume == 2) {
                        Vector3 d{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
                        p = centre + d.normalized() * radius;
                    } else {
                        Vector3 u{k < 8 ? (k & 1 ? 0.5f : -0.5f) : uniform(-0.5f, 0.5f),
                                  k < 8 ? (k & 2 ? 0.5f : -0.5f) : uniform(-0.5f, 0.5f),
                                  k < 8 ? (k & 4 ? 0.5f : -0.5f) : uniform(-0.5f, 0.5f)};
                        (&u.x)[k % 3] = k % 2 ? 0.5f : -0.5f; // onto a face
                        if (k >= 8 && k < 40)                 // onto an edge of it
                            (&u.x)[(k + 1) % 3] = rng() % 2 ? 0.5f : -0.5f;
                        p = volume != 1 ? bounds.transformPoint(u)
                                        : Vector3{centre.x + u.x * world.size.x,
                                                  centre.y + u.y * world.size.y,
                                                  centre.z + u.z * world.size.z};
                    }
                    ++samples;
                    ASSERT_FALSE(seen(i, p)) << "scene " << scene << ", body " << i << ", volume "
                                             << volume << ": a hidden point is seen";
                }
            }
        }
    }
    // The scenes are crowded enough for the check to mean something.
    EXPECT_GT(hidden, tested / 20);
    EXPECT_GT(samples, 10000);
}

} // namespace
