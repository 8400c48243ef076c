// Drawing in a real GL context: the lit room with its menu, a resized window, and assets that
// cannot be had.
#include "WindowWorld.h"
#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Text.h"
#include "frontend/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>

namespace test {

namespace {

using ::testing::HasSubstr;

/// Gives `o` a primitive's mesh in one plain colour; the renderer, for more settings.
engine::MeshRenderer& drawAs(engine::GameObject& o, engine::PrimitiveType shape,
                             engine::Color colour) {
    auto& r = o.addComponent<engine::MeshRenderer>();
    r.setMesh(engine::primitiveMesh(shape));
    auto material = std::make_shared<engine::Material>();
    material->setColor(colour);
    r.setSharedMaterial(material);
    return r;
}

/// Pixels in the rectangle (top-left x, y, size w, h) close to `c`.
int countNear(const frontend::Pixels& p, int x, int y, int w, int h, Rgb c, int tolerance = 24) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            Rgb q = pixel(p, i, j);
            n += std::abs(q.r - c.r) <= tolerance && std::abs(q.g - c.g) <= tolerance &&
                 std::abs(q.b - c.b) <= tolerance;
        }
    return n;
}

TEST(Window, TheRoomIsLitAndTheMenuPanelAndItsTextsAreDrawn) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(2);
    const frontend::Pixels& p = world.shot();
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);

    // The scene: many colours, the sky at the top, the lit wooden floor at the bottom with its
    // planks (not one flat colour, not black).
    std::set<int> colours;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4 * 7)
        colours.insert(p.rgba[i] | p.rgba[i + 1] << 8 | p.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 500u);
    Rgb sky = pixel(p, 640, 40);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 150);
    int floorBright = 0, floorDark = 0;
    for (int x = 0; x < 1280; x += 4) {
        Rgb f = pixel(p, x, 650);
        EXPECT_GT(f.r, f.b) << "floor at x " << x;
        (f.r > 120 ? floorBright : floorDark) += 1;
    }
    EXPECT_GT(floorBright, 50);
    EXPECT_GT(floorDark, 5); // the seams between planks

    // The panel (520x360 in the middle, dark blue) with its title in white, the Start button
    // in amber with its dark caption, and the coins counter in yellow at the top left.
    EXPECT_GT(countNear(p, 390, 450, 120, 80, {33, 38, 58}), 120 * 80 * 9 / 10);
    int titleWhite = countNear(p, 520, 200, 240, 80, {255, 255, 255}, 30);
    EXPECT_GT(titleWhite, 500);
    EXPECT_LT(titleWhite, 240 * 80 / 2);
    int amber = countNear(p, 520, 315, 240, 70, {242, 191, 77}, 30);
    int caption = countNear(p, 520, 315, 240, 70, {50, 50, 50}, 40);
    EXPECT_GT(amber, 240 * 70 / 2);
    EXPECT_GT(caption, 200);
    EXPECT_GT(countNear(p, 0, 15, 220, 50, {255, 230, 77}, 40), 200);
    // Drawn in batches: a handful of calls, not one per object and pass.
    EXPECT_LT(world.window->figures().drawCalls, 60);
    EXPECT_GT(world.window->figures().triangles, 500u);
    EXPECT_TRUE(world.problems.empty()) << world.problems.front();
}

TEST(Window, AResizedWindowReportsItsSizeAndKeepsTheMenuInTheMiddle) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(2);
    world.window->window().setSize(800, 600);
    world.frames(3);
    if (world.window->window().drawableWidth() != 800)
        GTEST_SKIP() << "the " << world.window->window().driver() << " driver keeps its size";
    const frontend::Pixels& p = world.shot();
    EXPECT_EQ(engine::Application::screenWidth(), 800);
    EXPECT_EQ(engine::Application::screenHeight(), 600);
    ASSERT_EQ(p.width, 800);
    // The canvas scales with the screen: the panel's dark blue is still around the middle.
    EXPECT_GT(countNear(p, 250, 350, 60, 40, {33, 38, 58}), 60 * 40 * 9 / 10);
    world.window->window().toggleFullscreen();
    world.frames(2);
    world.window->window().toggleFullscreen();
    world.frames(2);
}

TEST(Window, TheSunsShadowIsDrawnAgainOnlyWhenACasterChanges) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(1);
    ASSERT_NE(world.find("Canvas"), nullptr);
    world.find("Canvas")->setActive(false); // the menu would hide the floor
    world.frames(1);
    const int drawn = world.window->figures().shadowDraws;
    EXPECT_GE(drawn, 1);
    // Nothing moves, and then only the camera turns a little: the map still serves.
    world.frames(3);
    world.find("Eye")->transform().rotate({0, 2, 0});
    world.frames(1);
    EXPECT_EQ(world.window->figures().shadowDraws, drawn);
    frontend::Pixels before = world.shot();

    // The crate and the pillar stop casting: the map is drawn again and the floor where their
    // shadows lay is lit, while nothing gets darker.
    for (const char* caster : {"Crate", "Pillar"})
        world.find(caster)->getComponent<engine::MeshRenderer>()->setCastShadows(false);
    const frontend::Pixels& after = world.shot();
    EXPECT_EQ(world.window->figures().shadowDraws, drawn + 1);
    int lighter = 0, darker = 0;
    for (std::size_t i = 0; i < after.rgba.size(); i += 4) {
        int d = after.rgba[i + 1] - before.rgba[i + 1];
        lighter += d > 20;
        darker += d < -20;
    }
    EXPECT_GT(lighter, 300);
    EXPECT_LT(darker, 10);
}

TEST(Window, WhatAWallHidesIsNotDrawnAndWhatStandsBeforeItIs) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(1);
    world.find("Canvas")->setActive(false);
    world.frames(1);
    auto reds = [](const frontend::Pixels& p) {
        return countNear(p, 0, 0, p.width, p.height, {230, 60, 70}, 30);
    };
    const int redBefore = reds(world.shot());
    const int hiddenBefore = world.window->figures().occluded;

    // A big red box behind the back wall: left out.
    engine::GameObject& o = world.runtime.createObject("BehindTheWall");
    o.transform().setPosition({0, 1.2f, 12});
    o.transform().setLocalScale({3, 2, 1});
    drawAs(o, engine::PrimitiveType::Box, {1, 0, 0, 1});
    const frontend::Pixels& behind = world.shot();
    EXPECT_EQ(world.window->figures().occluded, hiddenBefore + 1);
    EXPECT_NEAR(reds(behind), redBefore, 50); // the shadow map's fit takes in the new box

    // Before the wall it is drawn.
    o.transform().setPosition({0, 1.2f, 8});
    const frontend::Pixels& front = world.shot();
    EXPECT_EQ(world.window->figures().occluded, hiddenBefore);
    EXPECT_GT(reds(front), redBefore + 2000);
}

/// What an object covers in a shot: the pixels within its box on the screen (screen y up,
/// two pixels of margin) that differ from the shot without it, and their mean red.
struct Cover {
    int count = 0;
    double red = 0;
};
Cover coverIn(const frontend::Pixels& p, const frontend::Pixels& without, float left, float right,
              float bottom, float top) {
    Cover out;
    for (int y = static_cast<int>(720 - top) - 2; y <= static_cast<int>(720 - bottom) + 2; ++y)
        for (int x = static_cast<int>(left) - 2; x <= static_cast<int>(right) + 2; ++x) {
            Rgb a = pixel(p, x, y), b = pixel(without, x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 40) {
                ++out.count;
                out.red += a.r;
            }
        }
    out.red /= std::max(1, out.count);
    return out;
}

TEST(Window, APlainSphereIsDrawnAsARoundBallLitAsItsMeshWouldBe) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(1);
    world.find("Canvas")->setActive(false);
    const frontend::Pixels none = world.shot();

    // A red ball floating left of the crate, and its true outline on the screen: the circle
    // where the eye's lines touch it, projected (screen y up), with the box around it.
    const engine::Vector3 centre{-4, 1.2f, 3};
    const float radius = 0.8f;
    const engine::Camera& eye = *world.find("Eye")->getComponent<engine::Camera>();
    const engine::Vector3 from = eye.transform().position();
    const float dist = engine::distance(from, centre);
    const engine::Vector3 back = (from - centre) * (1 / dist);
    const engine::Vector3 side = engine::cross(engine::Vector3{0, 1, 0}, back).normalized();
    const engine::Vector3 up = engine::cross(back, side);
    const float touch = radius / dist, across = radius * std::sqrt(1 - touch * touch);
    double trueArea = 0;
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    engine::Vector3 last;
    for (int k = 0; k <= 720; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / 720;
        engine::Vector3 s = eye.worldToScreenPoint(
            centre + back * (radius * touch) + (side * std::cos(a) + up * std::sin(a)) * across);
        if (k > 0) trueArea += (last.x * s.y - s.x * last.y) / 2;
        left = std::min(left, s.x), right = std::max(right, s.x);
        bottom = std::min(bottom, s.y), top = std::max(top, s.y);
        last = s;
    }
    trueArea = std::fabs(trueArea);
    // What the ball covers.
    auto cover = [&](const frontend::Pixels& p) {
        return coverIn(p, none, left, right, bottom, top);
    };

    engine::GameObject& o = world.runtime.createObject("RedBall");
    o.transform().setPosition(centre);
    o.transform().setLocalScale({2 * radius, 2 * radius, 2 * radius});
    drawAs(o, engine::PrimitiveType::Sphere, {0.9f, 0.05f, 0.05f, 1});
    const Cover ball = cover(world.shot());
    const std::size_t ballTriangles = world.window->figures().triangles;
    // Within the circle, short of it by no more than the outline's allowance all round.
    const double rimPixels = std::sqrt(trueArea / 3.14159265);
    EXPECT_LT(ball.count, trueArea * 1.01);
    EXPECT_GT(ball.count,
              trueArea * (1 - 2 * frontend::SceneRenderer::kBallOutlinePixels / rimPixels));

    // A thousandth taller, it is no longer round on every axis: drawn from its mesh (here ten
    // segments around), whose outline lies inside the circle, with more triangles; lit alike
    // (the sun, its shadow and the lamp on the true surface).
    o.transform().setLocalScale({2 * radius, 2 * radius * 1.001f, 2 * radius});
    const Cover mesh = cover(world.shot());
    EXPECT_GT(ball.count, mesh.count);
    EXPECT_GT(mesh.count, trueArea * 0.8);
    EXPECT_LE(ballTriangles + 30, world.window->figures().triangles);
    EXPECT_NEAR(ball.red, mesh.red, 6);

    // An eye close to it sees the mesh (the fan's hub and rim are of no use within the ball's
    // reach): it still fills the view's middle.
    o.transform().setLocalScale({8, 8, 8});
    o.transform().setPosition(from + eye.transform().forward() * 5.5f);
    const frontend::Pixels near = world.shot();
    Rgb middle = pixel(near, 640, 360);
    EXPECT_GT(middle.r, 3 * middle.g);
    EXPECT_GT(middle.r, 3 * middle.b);
}

TEST(Window, APlainCylinderIsDrawnAsWhatTheEyeSeesOfItLitAsItsMeshWouldBe) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(1);
    world.find("Canvas")->setActive(false);
    const frontend::Pixels none = world.shot();
    const engine::Camera& eye = *world.find("Eye")->getComponent<engine::Camera>();

    // A red cylinder left of the crate: turned so that the eye looks onto an end, then
    // upright with the eye level between its ends; squashed unevenly.
    struct Pose {
        engine::Vector3 position, rotation, scale;
    };
    for (const Pose& pose : {Pose{{-4, 1.2f, 3}, {20, 0, 35}, {1.2f, 0.7f, 1.0f}},
                             Pose{{-4, 2.0f, 3}, {0, 30, 0}, {1.4f, 0.6f, 1.0f}}}) {
        SCOPED_TRACE(pose.rotation.x);
        engine::GameObject& o = world.runtime.createObject("RedCylinder");
        o.transform().setPosition(pose.position);
        o.transform().setEulerAngles(pose.rotation);
        o.transform().setLocalScale(pose.scale);
        auto& r = drawAs(o, engine::PrimitiveType::Cylinder, {0.9f, 0.05f, 0.05f, 1});
        r.setCastShadows(false); // (so that only its own pixels differ from the room's)

        // Its true outline on the screen: the hull of its two end circles, projected (z says
        // which end a point is on): arcs of the ends and the side's two lines.
        std::vector<engine::Vector3> rims;
        for (float y : {-1.0f, 1.0f})
            for (int k = 0; k < 720; ++k) {
                float a = 6.2831853f * static_cast<float>(k) / 720;
                engine::Vector3 s = eye.worldToScreenPoint(
                    o.transform().transformPoint({0.5f * std::cos(a), y, 0.5f * std::sin(a)}));
                rims.push_back({s.x, s.y, y});
            }
        std::sort(rims.begin(), rims.end(), [](engine::Vector3 a, engine::Vector3 b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        std::vector<engine::Vector3> hull;
        auto turn = [](engine::Vector3 from, engine::Vector3 a, engine::Vector3 b) {
            return (a.x - from.x) * (b.y - from.y) - (a.y - from.y) * (b.x - from.x);
        };
        for (int pass = 0; pass < 2; ++pass) {
            const std::size_t base = hull.size();
            for (engine::Vector3 q : rims) {
                while (hull.size() >= base + 2 && turn(hull[hull.size() - 2], hull.back(), q) <= 0)
                    hull.pop_back();
                hull.push_back(q);
            }
            hull.pop_back();
            std::reverse(rims.begin(), rims.end());
        }
        double trueArea = 0, around = 0, arcs = 0;
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        for (std::size_t i = 0; i < hull.size(); ++i) {
            engine::Vector3 a = hull[i], b = hull[(i + 1) % hull.size()];
            trueArea += (a.x * b.y - b.x * a.y) / 2;
            around += std::hypot(b.x - a.x, b.y - a.y);
            if (a.z == b.z) arcs += std::hypot(b.x - a.x, b.y - a.y);
            left = std::min(left, a.x), right = std::max(right, a.x);
            bottom = std::min(bottom, a.y), top = std::max(top, a.y);
        }
        trueArea = std::fabs(trueArea);
        auto cover = [&](const frontend::Pixels& p) {
            return coverIn(p, none, left, right, bottom, top);
        };

        // What the eye sees of it: within its outline, short of it by no more than the ends'
        // arcs' allowance, and by half a pixel along the side's lines.
        const Cover seen = cover(world.shot());
        const std::size_t seenTriangles = world.window->figures().triangles;
        EXPECT_LT(seen.count, trueArea + 0.5 * around);
        EXPECT_GT(seen.count, trueArea - frontend::SceneRenderer::kBallOutlinePixels * arcs -
                                  0.5 * (around - arcs));

        // The same cylinder as a mesh of one part (composed meshes are drawn as meshes, here
        // sixteen segments round): about as many pixels, with more triangles, lit alike (the
        // sun, its shadow and the lamp on the true surface).
        auto composed = std::make_shared<engine::Mesh>();
        composed->name = "can";
        composed->parts.push_back({engine::PrimitiveType::Cylinder});
        r.setMesh(composed);
        const Cover mesh = cover(world.shot());
        EXPECT_NEAR(mesh.count, seen.count, 0.02 * trueArea);
        EXPECT_LE(seenTriangles + 20, world.window->figures().triangles);
        EXPECT_NEAR(seen.red, mesh.red, 6);
        o.setActive(false);
        world.runtime.destroy(o);
    }

    // An eye close to the axis sees the mesh (the lines touching the side are of no use
    // there): the near end still fills the view's middle.
    engine::GameObject& o = world.runtime.createObject("RedCylinder");
    o.transform().setPosition(eye.transform().position() + eye.transform().forward() * 6);
    o.transform().setRotation(eye.transform().rotation() * engine::Quaternion::euler({90, 0, 0}));
    o.transform().setLocalScale({8, 1, 8});
    drawAs(o, engine::PrimitiveType::Cylinder, {0.9f, 0.05f, 0.05f, 1});
    Rgb middle = pixel(world.shot(), 640, 360);
    EXPECT_GT(middle.r, 3 * middle.g);
    EXPECT_GT(middle.r, 3 * middle.b);
}

TEST(Window, OnASoftwareRasteriserEachOfItsThreadsKeepsACoreOfItsOwn) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe"))
        GTEST_SKIP() << "the driver is not Mesa's software rasteriser";
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> cores;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cores.push_back(c);
    if (cores.size() < 2) GTEST_SKIP() << "one core only: nothing to spread";
    world.frames(2);
    // Thread llvmpipe-k holds the k-th core allowed, and only it (a window opened before
    // this one may have left threads of the same names: each holds its core too).
    int seen = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("llvmpipe-", 0) != 0) continue;
        ++seen;
        cpu_set_t held;
        CPU_ZERO(&held);
        ASSERT_EQ(sched_getaffinity(std::stoi(task.path().filename().string()), sizeof held, &held),
                  0);
        const int k = std::stoi(name.substr(9));
        EXPECT_EQ(CPU_COUNT(&held), 1) << name;
        EXPECT_TRUE(CPU_ISSET(cores[static_cast<std::size_t>(k) % cores.size()], &held)) << name;
    }
    EXPECT_GT(seen, 0) << "no rasteriser threads found";
}

TEST(Window, AssetsThatCannotBeHadAreNamedOnceAndStoodInFor) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    world.frames(1);
    // A texture whose file is missing and a mesh with nothing to draw.
    auto texture = std::make_shared<engine::Texture>();
    texture->name = "lost";
    texture->file = "textures/lost.png";
    auto material = std::make_shared<engine::Material>();
    material->setMainTexture(texture);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "chair";
    mesh->file = "meshes/chair.obj";
    auto& crate = *world.find("Crate")->getComponent<engine::MeshRenderer>();
    crate.setSharedMaterial(material);
    crate.setMesh(mesh);
    world.frames(3);
    EXPECT_THAT(
        world.problems,
        ::testing::UnorderedElementsAre(
            ::testing::AllOf(HasSubstr("texture 'lost': cannot read "),
                             HasSubstr("textures/lost.png"), HasSubstr("drawing a placeholder")),
            HasSubstr("mesh 'chair' (meshes/chair.obj): no vertices to draw; drawing a "
                      "box")));
}

TEST(Window, AFontThatCannotBeReadDrawsTextsAsBars) {
    frontend::WindowRun run;
    run.font = "/nonexistent/NoSuchFont.ttf";
    WindowWorld world("Room", run);
    CRINDLE_NEED_WINDOW(world);
    const frontend::Pixels& p = world.shot();
    ASSERT_EQ(world.problems.size(), 1u);
    EXPECT_THAT(world.problems[0], HasSubstr("font /nonexistent/NoSuchFont.ttf cannot be read"));
    // The title's bar: half-transparent white over the panel, where the panel alone was.
    EXPECT_GT(countNear(p, 560, 220, 160, 30, {144, 146, 156}, 30), 160 * 30 / 2);
}

} // namespace

} // namespace test
