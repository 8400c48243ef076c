// The first-person view starts facing the way the level's spawn point faces, with no smoothing
// turn; without a level controller it keeps its own set-up's yaw.
#include "player/CameraStartYaw.h"

#include "../game/GameWorld.h"
#include "MovementWorld.h"
#include "engine/math/Quaternion.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"

#include <gtest/gtest.h>

namespace {

/// The first-person player facing `yaw`, its camera slow to turn, with the start-yaw rule.
platform::FirstPersonCamera& fpPlayer(engine::Runtime& rt, float yaw) {
    auto& body = rt.createObject("Mother");
    body.transform().setEulerAngles({0, yaw, 0});
    body.addComponent<platform::FirstPersonPlayer>().gravity = 0;
    auto& eye = rt.createObject("Camera", &body.transform());
    auto& camera = eye.addComponent<platform::FirstPersonCamera>();
    camera.yawSmoothTime = 2;
    eye.addComponent<CameraStartYaw>();
    return camera;
}

TEST(CameraStartYaw, FacesTheSpawnPointAtOnce) {
    test::MovementWorld types; // registers the player's types too
    test::GameWorld w;
    w.start(1, 3); // level 3's spawn point faces 30 degrees
    auto& camera = fpPlayer(w.rt, 200);
    w.driver.runFrames(1);
    EXPECT_FLOAT_EQ(camera.targetYaw, 30);
    EXPECT_FLOAT_EQ(camera.currentYaw, 30);
    // The body turned in the same frame: no smoothing turn from 200.
    EXPECT_NEAR(camera.transform().parent()->eulerAngles().y, 30, 0.01f);
}

TEST(CameraStartYaw, ModeTwoReadsTheEscapeLevelsSpawn) {
    test::MovementWorld types;
    test::GameWorld w;
    w.start(2, 2);
    auto& camera = fpPlayer(w.rt, 0);
    w.driver.runFrames(1);
    EXPECT_FLOAT_EQ(camera.currentYaw, 20);
}

TEST(CameraStartYaw, WithoutALevelControllerKeepsItsOwnYaw) {
    test::MovementWorld w;
    auto& camera = fpPlayer(w.rt, 75);
    w.frames(1);
    EXPECT_NEAR(camera.currentYaw, 75, 1e-3f);
    EXPECT_EQ(w.errors(), 0);
}

TEST(CameraStartYaw, AwayFromTheCameraSaysSoOnce) {
    test::MovementWorld w;
    w.make("Lamp").addComponent<CameraStartYaw>();
    w.frames(5);
    EXPECT_EQ(w.errors(), 1);
    EXPECT_TRUE(w.log.contains("Lamp (CameraStartYaw): no FirstPersonCamera on its object"));
}

} // namespace
