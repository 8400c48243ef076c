// Cameras: rays through the near plane for viewport and screen points (perspective and
// orthographic), world points onto the screen and back, and which camera is the main one.
#include "engine/render/Camera.h"

#include "engine/runtime/Runtime.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Vector3 want, Vector3 got, const char* what) {
    EXPECT_NEAR(want.x, got.x, 1e-4) << what;
    EXPECT_NEAR(want.y, got.y, 1e-4) << what;
    EXPECT_NEAR(want.z, got.z, 1e-4) << what;
}

struct RayCase {
    const char* what;
    bool orthographic;
    // Degrees about x, y and z, passed unchanged to setLocalEulerAngles. Despite the name, pitch
    // comes first: {90, 0, 0} looks down and {0, 90, 0} turns right.
    Vector3 yawPitchRoll; // the camera's rotation
    Vector2 viewport;
    Vector3 origin, direction;
};

// The default screen is 1280 by 720, so the aspect is 16:9; fov 60, near plane 0.3.
constexpr float kHalfH = 0.17320508f; // 0.3 * tan(30 degrees)
// About 0.308: half the width of the near plane, from its half height and the aspect.
constexpr float kHalfW = kHalfH * 16 / 9;

// Viewport (0, 0) is the bottom left and (1, 1) the top right. The camera sits at the world
// origin, so a perspective ray's direction is its origin on the near plane, normalized.
// Orthographic rays all run straight ahead and only their origins move, up to 5 units vertically
// and 5 * 16 / 9, about 8.89, sideways.
const RayCase kRays[] = {
    {"centre", false, {0, 0, 0}, {0.5f, 0.5f}, {0, 0, 0.3f}, {0, 0, 1}},
    {"top right",
     false,
     {0, 0, 0},
     {1, 1},
     {kHalfW, kHalfH, 0.3f},
     Vector3{kHalfW, kHalfH, 0.3f}.normalized()},
    {"bottom left",
     false,
     {0, 0, 0},
     {0, 0},
     {-kHalfW, -kHalfH, 0.3f},
     Vector3{-kHalfW, -kHalfH, 0.3f}.normalized()},
    {"centre, turned right", false, {0, 90, 0}, {0.5f, 0.5f}, {0.3f, 0, 0}, {1, 0, 0}},
    {"centre, looking down", false, {90, 0, 0}, {0.5f, 0.5f}, {0, -0.3f, 0}, {0, -1, 0}},
    {"orthographic top right", true, {0, 0, 0}, {1, 1}, {5.0f * 16 / 9, 5, 0.3f}, {0, 0, 1}},
    {"orthographic bottom left", true, {0, 0, 0}, {0, 0}, {-5.0f * 16 / 9, -5, 0.3f}, {0, 0, 1}},
};

TEST(Camera, ViewportRaysStartOnTheNearPlane) {
    Runtime rt;
    auto& camera = rt.createObject("Eye").addComponent<Camera>();
    for (const RayCase& c : kRays) {
        // One camera serves every row, so both the projection and the rotation are set each time;
        // otherwise a row would inherit them from the row before.
        camera.setOrthographic(c.orthographic);
        camera.transform().setLocalEulerAngles(c.yawPitchRoll);
        Ray ray = camera.viewportPointToRay(c.viewport);
        expectNear(c.origin, ray.origin, c.what);
        expectNear(c.direction, ray.direction, c.what);
    }
}

TEST(Camera, ScreenRaysMeasureInPixelsOfTheViewportRectangle) {
    Runtime rt;
    Application::setScreenSize(800, 600);
    auto& camera = rt.createObject("Eye").addComponent<Camera>();
    camera.transform().setPosition({1, 2, 3});
    // The right half of the screen: its centre is pixel (600, 300).
    camera.setRect({{0.5f, 0}, {0.5f, 1}});
    // Half of 800 pixels wide by all 600 high: the aspect follows the camera's rectangle, not the
    // whole screen.
    EXPECT_NEAR(camera.aspect(), 400.0f / 600.0f, 1e-6);
    // Pixels count from the screen's corner, not the rectangle's: (600 - 400) / 400 and 300 / 600
    // are both 0.5, the centre. The ray then starts 0.3 ahead of the camera, at z = 3.3.
    Ray ray = camera.screenPointToRay({600, 300});
    expectNear({1, 2, 3.3f}, ray.origin, "centre of the right half");
    expectNear({0, 0, 1}, ray.direction, "centre of the right half");
}

TEST(Camera, WorldPointsGoToTheScreenAndBack) {
    Runtime rt;
    auto& camera = rt.createObject("Eye").addComponent<Camera>();
    camera.transform().setPosition({2, 1.5f, -4});
    camera.transform().setLocalEulerAngles({15, 30, 0});
    // A rectangle that is both shifted and shrunk makes the round trip fail if either conversion
    // drops the offset or the size; a full-screen rectangle would hide that.
    camera.setRect({{0.1f, 0.2f}, {0.6f, 0.7f}});
    const Vector3 points[] = {{0, 0, 0}, {3, 2, 5}, {-1, 4, 2}, {2.5f, 1, 10}};
    for (bool ortho : {false, true}) {
        camera.setOrthographic(ortho);
        for (Vector3 p : points) {
            // The z of the screen point carries the depth. Without it a pixel would stand for a
            // whole ray and could not be turned back into one point.
            Vector3 screen = camera.worldToScreenPoint(p);
            expectNear(p, camera.screenToWorldPoint(screen),
                       ortho ? "orthographic" : "perspective");
        }
    }
    // The point the view is centred on lands in the middle of the viewport, at its distance.
    camera.setOrthographic(false);
    Vector3 ahead = camera.transform().position() + camera.transform().forward() * 7;
    expectNear({0.5f, 0.5f, 7}, camera.worldToViewportPoint(ahead), "straight ahead");
    // A negative z is what marks a point as behind the camera; x and y alone could still look like
    // a place on the screen.
    EXPECT_LT(
        camera.worldToViewportPoint(camera.transform().position() - camera.transform().forward()).z,
        0)
        << "behind the camera";
}

TEST(Camera, MainIsTheFirstEnabledActiveCameraTaggedMainCameraAndAllGoByDepth) {
    Runtime rt;
    EXPECT_EQ(Camera::main(), nullptr);
    auto& untagged = rt.createObject("Guard cam").addComponent<Camera>();
    untagged.setDepth(2);
    auto& off = rt.createObject("Off").addComponent<Camera>();
    off.gameObject().setTag("MainCamera");
    off.setEnabled(false);
    auto& hidden = rt.createObject("Hidden").addComponent<Camera>();
    hidden.gameObject().setTag("MainCamera");
    hidden.gameObject().setActive(false);
    // Both tagged cameras are ruled out, one by its disabled component and the other by its
    // inactive object, and the untagged one does not stand in for them.
    EXPECT_EQ(Camera::main(), nullptr);
    auto& player = rt.createObject("Player cam").addComponent<Camera>();
    player.gameObject().setTag("MainCamera");
    player.setDepth(-1);
    auto& minimap = rt.createObject("Minimap").addComponent<Camera>();
    minimap.setDepth(2);
    // The tag decides and depth does not: the player's camera has the lowest depth of all.
    EXPECT_EQ(Camera::main(), &player);
    // Sorted by rising depth: -1, 2, 2. The two at equal depth stay in the order they were
    // created, and the disabled and hidden cameras are left out.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&player, &untagged, &minimap}));
}

} // namespace
