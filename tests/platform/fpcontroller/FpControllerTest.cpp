// The first-person controller on a floor of boxes: walk, run, strafe and crouch speeds; a jump
// that rises and lands; crouching under a low ceiling and standing up only in the open; walls
// that stop and slide; look with clamped pitch; controls taken away; doors, locks and keys;
// the pickup base; scene-file fields; and the same run twice giving the same track.
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/FpControllerTypes.h"
#include "platform/fpcontroller/LegsModel.h"
#include "platform/fpcontroller/SpawnManager.h"
#include "platform/fpcontroller/Zimbrel_ItemPickup.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace platform;

namespace {

constexpr double kStep = 0.02; // one frame is one fixed step

// A 20 by 20 floor of 2 by 2 boxes whose tops are at y = 0, and the player standing at the
// origin facing +z, its camera and legs below it.
const char* kLevel = R"({"objects": [
  {"name": "Player", "components": [
     {"type": "FirstPersonPlayer"}, {"type": "SpawnManager"}],
   "children": [
     {"name": "Camera", "components": [{"type": "FirstPersonCamera"}],
      "children": [{"name": "Legs", "components": [{"type": "LegsModel"}]}]}]}
]})";

class FpController : public ::testing::Test {
protected:
    FpController() {
        registerEngineTypes(Registry::global());
        registerPhysicsTypes(Registry::global());
        registerFpControllerTypes(Registry::global());
        for (int i = -5; i < 5; ++i)
            for (int k = -5; k < 5; ++k)
                box("Floor", {2.0f * i + 1, -0.1f, 2.0f * k + 1}, {2, 0.2f, 2});
        build(kLevel);
        player = rt.findObjectOfType<FirstPersonPlayer>();
        camera = rt.findObjectOfType<FirstPersonCamera>();
        frames(1); // start steps, and the player settles on the floor
    }
    ~FpController() override {
        if (logToken) Log::removeListener(logToken);
    }

    void build(const char* text) {
        std::string error;
        auto file = SceneFile::parse(text, "level.json", error);
        ASSERT_TRUE(file) << error;
        ASSERT_TRUE(file->build(rt, error)) << error;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kStep);
    }
    GameObject& box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return o;
    }
    Vector3 feet() const { return player->transform().position(); }
    void listenToLog() {
        logToken = Log::addListener([this](const LogRecord& r) { lines.push_back(r.text); });
    }

    Runtime rt;
    FirstPersonPlayer* player = nullptr;
    FirstPersonCamera* camera = nullptr;
    std::vector<std::string> lines;
    int logToken = 0;
};

// ---------------------------------------------------------------------------------------------
// Walking.

struct MoveCase {
    const char* name;
    float horizontal, vertical;
    const char* key; // held, or null
    Vector3 perSecond;
};

class Moves : public FpController, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Moves, CrossTheFloorOfBoxesAtTheSetSpeed) {
    const MoveCase& c = GetParam();
    Input::setAxis("Horizontal", c.horizontal);
    Input::setAxis("Vertical", c.vertical);
    if (c.key) Input::pressKey(c.key);
    Vector3 from = feet();
    frames(50); // 1 s, over several seams between the floor boxes
    Vector3 moved = feet() - from;
    EXPECT_NEAR(moved.x, c.perSecond.x, 0.01f);
    EXPECT_NEAR(moved.y, 0, 1e-4f);
    EXPECT_NEAR(moved.z, c.perSecond.z, 0.01f);
    EXPECT_TRUE(player->isGrounded());
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, Moves,
    ::testing::Values(MoveCase{"walk", 0, 1, nullptr, {0, 0, 4}},
                      MoveCase{"walkBack", 0, -1, nullptr, {0, 0, -4}},
                      MoveCase{"strafe", 1, 0, nullptr, {4, 0, 0}},
                      MoveCase{"run", 0, 1, "LeftShift", {0, 0, 7}},
                      MoveCase{"crouched", 0, 1, "C", {0, 0, 2}},
                      // A full diagonal stick is no faster than a straight one.
                      MoveCase{"diagonal", 1, 1, nullptr, {2.828427f, 0, 2.828427f}},
                      MoveCase{"halfStick", 0, 0.5f, nullptr, {0, 0, 2}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(FpController, WalksWhereTheBodyFaces) {
    Input::setAxis("Mouse X", 45); // 90 degrees at 2 degrees per unit: facing +x
    frames(1);
    Input::setAxis("Mouse X", 0);
    Input::setAxis("Vertical", 1);
    Vector3 from = feet();
    frames(50);
    EXPECT_NEAR(feet().x - from.x, 4, 0.01f);
    EXPECT_NEAR(feet().z - from.z, 0, 0.01f);
}

TEST_F(FpController, WallsStopTheWalkAndTheRestSlidesAlongThem) {
    box("Wall", {0, 1, 4}, {10, 2, 1}); // its face towards the player at z = 3.5
    Input::setAxis("Vertical", 1);
    frames(100);
    const float stop = 3.5f - player->radius;
    EXPECT_NEAR(feet().z, stop, 0.03f);
    EXPECT_LT(feet().z, stop);

    // Into the wall at 45 degrees: only the part along it is left.
    Input::setAxis("Horizontal", 1);
    float x = feet().x;
    frames(25);
    EXPECT_NEAR(feet().x - x, 0.5f * 2.828427f, 0.05f);
    EXPECT_NEAR(feet().z, stop, 0.03f);
}

TEST_F(FpController, WalksOffALedgeAndFallsToTheGroundBelow) {
    // A raised platform: stepping up its 0.2 edge is a step, walking off the far edge a fall.
    box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});
    Input::setAxis("Vertical", 1);
    frames(40); // z = 3.2: on the step
    EXPECT_NEAR(feet().y, 0.2f, 1e-3f);
    frames(30); // past its far edge at z = 4
    EXPECT_NEAR(feet().y, 0, 1e-3f);
    EXPECT_TRUE(player->isGrounded());

    // A wall higher than a step stops the walk.
    box("Ledge", {0, 0.25f, 8}, {4, 0.5f, 2});
    frames(100);
    EXPECT_NEAR(feet().z, 7 - player->radius, 0.03f);
    EXPECT_NEAR(feet().y, 0, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Jumping and crouching.

TEST_F(FpController, AJumpRisesToItsHeightOnceAndLands) {
    Input::pressKey("Space");
    float highest = 0;
    int airborne = 0;
    for (int i = 0; i < 100; ++i) {
        frames(1);
        highest = std::max(highest, feet().y);
        if (!player->isGrounded()) ++airborne;
    }
    // Held down for the whole second: a press jumps once, in its own frame.
    EXPECT_NEAR(highest, player->jumpHeight, 0.05f);
    EXPECT_NEAR(airborne * kStep, 2 * std::sqrt(2 * player->jumpHeight / player->gravity), 0.05);
    EXPECT_NEAR(feet().y, 0, 1e-4f);
    EXPECT_TRUE(player->isGrounded());

    // In the air a second press does nothing.
    Input::releaseKey("Space");
    frames(1);
    Input::pressKey("Space");
    frames(10);
    Input::releaseKey("Space");
    frames(1);
    Input::pressKey("Space");
    frames(1);
    Input::releaseKey("Space");
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        peak = std::max(peak, feet().y);
    }
    EXPECT_LT(peak, player->jumpHeight + 0.05f);
}

TEST_F(FpController, AJumpUnderACeilingStopsAtIt) {
    box("Ceiling", {0, 2.5f, 0}, {4, 0.2f, 4}); // underside at 2.4; the head is at 1.8
    Input::pressKey("Space");
    float highest = 0;
    for (int i = 0; i < 80; ++i) {
        frames(1);
        highest = std::max(highest, feet().y);
    }
    EXPECT_LT(highest, 2.4f - player->standingHeight);
    EXPECT_GT(highest, 0.5f);
    EXPECT_NEAR(feet().y, 0, 1e-4f);
}

TEST_F(FpController, CrouchLowersCapsuleAndCameraAndStandsOnlyInTheOpen) {
    auto* capsule = player->gameObject().getComponent<CapsuleCollider>();
    const float eyeStanding = camera->transform().localPosition().y;
    EXPECT_NEAR(eyeStanding, 1.8f - 0.15f, 1e-5f);

    // A low roof ahead: too low to walk under standing (the top ray meets its edge).
    box("Roof", {0, 1.4f, 4}, {4, 0.2f, 2}); // underside at 1.3, from z = 3 to 5
    Input::setAxis("Vertical", 1);
    frames(100);
    EXPECT_NEAR(feet().z, 3 - player->radius, 0.03f);

    // Crouched, the player goes under it.
    Input::pressKey("C");
    frames(1);
    EXPECT_TRUE(player->isCrouching());
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
    EXPECT_FLOAT_EQ(capsule->center().y, 0.5f);
    EXPECT_NEAR(camera->transform().localPosition().y, 1.0f - 0.15f, 1e-5f);
    Input::setAxis("Vertical", 0.5f); // 1 unit a second crouched
    frames(50);
    ASSERT_GT(feet().z, 3.4f);
    ASSERT_LT(feet().z, 4.6f);

    // Letting go under the roof keeps the player crouched, until it is out from under it.
    Input::releaseKey("C");
    frames(5);
    EXPECT_TRUE(player->isCrouching());
    EXPECT_FLOAT_EQ(capsule->height(), 1.0f);
    frames(100);
    EXPECT_GT(feet().z, 5);
    EXPECT_FALSE(player->isCrouching());
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_NEAR(camera->transform().localPosition().y, eyeStanding, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Look.

TEST_F(FpController, PointerTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
    Input::setAxis("Mouse X", 10);
    Input::setAxis("Mouse Y", 5);
    frames(1);
    EXPECT_FLOAT_EQ(camera->targetYaw, 20);
    EXPECT_FLOAT_EQ(camera->currentYaw, 20);
    EXPECT_NEAR(player->transform().eulerAngles().y, 20, 1e-3f);
    EXPECT_FLOAT_EQ(camera->pitch, -10);
    EXPECT_GT(camera->transform().forward().y, 0);                   // pointer up looks up
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 0, 1e-3f); // the yaw is the body's

    Input::setAxis("Mouse X", 0);
    Input::setAxis("Mouse Y", 100);
    frames(3);
    EXPECT_FLOAT_EQ(camera->pitch, camera->minPitch);
    Input::setAxis("Mouse Y", -100);
    frames(3);
    EXPECT_FLOAT_EQ(camera->pitch, camera->maxPitch);
    EXPECT_LT(camera->transform().forward().y, -0.98f);

    // The legs turn with the body and stay upright while the camera looks down.
    Transform& legs = rt.find("Player/Camera/Legs")->transform();
    EXPECT_NEAR(legs.eulerAngles().y, 20, 1e-3f);
    EXPECT_NEAR(legs.up().y, 1, 1e-4f);
}

TEST_F(FpController, SmoothedYawFollowsTheTargetAndGameMayPresetBoth) {
    camera->yawSmoothTime = 0.1f;
    Input::setAxis("Mouse X", 45);
    frames(1);
    Input::setAxis("Mouse X", 0);
    EXPECT_FLOAT_EQ(camera->targetYaw, 90);
    EXPECT_GT(camera->currentYaw, 0);
    EXPECT_LT(camera->currentYaw, 90);
    frames(50);
    EXPECT_NEAR(camera->currentYaw, 90, 0.01f);

    // Setting both faces that way at once, with no turn.
    camera->targetYaw = camera->currentYaw = -135;
    frames(1);
    EXPECT_NEAR(player->transform().forward().x, -0.7071f, 1e-3f);
    EXPECT_NEAR(player->transform().forward().z, -0.7071f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Controls taken away.

TEST_F(FpController, WithoutControlsOrAfterDeathInputIsIgnoredButThePlayerStillFalls) {
    auto* spawn = player->gameObject().getComponent<SpawnManager>();
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "controls off" : "died");
        if (way == 0)
            player->controlsEnabled = false;
        else
            spawn->kill();
        player->teleport({0, 3, 0}, 0);
        Input::setAxis("Vertical", 1);
        Input::setAxis("Mouse X", 10);
        Input::setAxis("Mouse Y", 10);
        Input::pressKey("Space");
        Input::pressKey("C");
        frames(100);
        EXPECT_NEAR(feet().x, 0, 1e-5f);
        EXPECT_NEAR(feet().y, 0, 1e-4f); // fell and landed
        EXPECT_NEAR(feet().z, 0, 1e-5f);
        EXPECT_FALSE(player->isCrouching());
        EXPECT_FLOAT_EQ(camera->targetYaw, 0);
        EXPECT_FLOAT_EQ(camera->pitch, 0);
        Input::setAxis("Vertical", 0);
        Input::setAxis("Mouse X", 0);
        Input::setAxis("Mouse Y", 0);
        Input::releaseKey("Space");
        Input::releaseKey("C");
        frames(1);
    }

    // Back alive at the spawn place, the player walks again.
    player->controlsEnabled = true;
    player->transform().setPosition({3, 0, 3});
    spawn->respawn();
    EXPECT_FALSE(spawn->died);
    EXPECT_EQ(feet(), (Vector3{0, 0, 0}));
    Input::setAxis("Vertical", 1);
    frames(25);
    EXPECT_NEAR(feet().z, 2, 0.01f);
}

// A game turns the view in its own start step (the camera's yaw, not the body's): a respawn
// faces that way again, not the way the body stood before the view first turned it.
TEST(FpControllerSpawn, ARespawnFacesTheWayTheViewWasTurnedToAtTheStart) {
    registerEngineTypes(Registry::global());
    registerPhysicsTypes(Registry::global());
    registerFpControllerTypes(Registry::global());
    Runtime rt;
    GameObject& floor = rt.createObject("Floor");
    floor.transform().setPosition({0, -0.1f, 0});
    floor.addComponent<BoxCollider>().setSize({20, 0.2f, 20});
    // Woken together, as a scene file wakes them.
    GameObject& body = rt.createObject("Player");
    body.setActive(false);
    body.addComponent<FirstPersonPlayer>();
    auto& spawn = body.addComponent<SpawnManager>();
    auto& camera = rt.createObject("Camera", &body.transform()).addComponent<FirstPersonCamera>();
    body.setActive(true);
    camera.targetYaw = camera.currentYaw = 90; // as the level's start yaw sets it
    rt.frame(kStep);

    Input::setAxis("Mouse X", 20);
    Input::setAxis("Vertical", 1);
    for (int i = 0; i < 10; ++i)
        rt.frame(kStep);
    Input::setAxis("Mouse X", 0);
    Input::setAxis("Vertical", 0);
    spawn.respawn();
    EXPECT_FLOAT_EQ(camera.targetYaw, 90);
    EXPECT_NEAR(body.transform().position().x, 0, 1e-5f);
    EXPECT_NEAR(body.transform().position().z, 0, 1e-5f);
    rt.frame(kStep);
    EXPECT_NEAR(body.transform().eulerAngles().y, 90, 1e-3f);
}

// A catch switches the on-screen controls off: the keys and the mouse, which feed the same
// axes, stop moving and turning the player with them, and come back with the controls.
TEST_F(FpController, OnScreenControlsSwitchedOffTakeTheKeyboardAndMouseInputToo) {
    GameObject& controls = rt.createObject("Controls");
    player->onScreenControls = Ref<GameObject>(&controls);
    controls.setActive(false);
    Input::setAxis("Vertical", 1);
    Input::setAxis("Mouse X", 10);
    frames(25);
    EXPECT_NEAR(feet().z, 0, 1e-5f);
    EXPECT_FLOAT_EQ(camera->targetYaw, 0);
    Input::setAxis("Mouse X", 0);

    controls.setActive(true);
    frames(25);
    EXPECT_NEAR(feet().z, 2, 0.01f);
    // Gone for good, the controls no longer hold the player back.
    rt.destroy(controls);
    frames(25);
    EXPECT_NEAR(feet().z, 4, 0.01f);
    Input::setAxis("Vertical", 0);
}

// ---------------------------------------------------------------------------------------------
// Doors and keys.

TEST_F(FpController, ADoorSwingsOpenAndShutOverItsTimeAndItsColliderGoesWithIt) {
    GameObject& hinge = rt.createObject("Hinge");
    hinge.transform().setPosition({0, 0, 3});
    auto& door = hinge.addComponent<Door>();
    GameObject& leaf = box("Leaf", {0.5f, 1, 3}, {1, 2, 0.1f});
    leaf.transform().setParent(&hinge.transform());
    frames(1);
    auto rayHitsLeaf = [&] { return Physics::raycast({0.5f, 1, 0}, {0, 0, 1}, 10); };
    EXPECT_TRUE(rayHitsLeaf());

    door.toggle();
    EXPECT_TRUE(door.isOpen);
    frames(25);
    EXPECT_NEAR(door.swing(), 45, 1e-3f);
    frames(30);
    EXPECT_FLOAT_EQ(door.swing(), 90);
    EXPECT_NEAR(hinge.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(rayHitsLeaf()); // swung out of the way

    // Toggled back in mid-swing, it turns back from where it is.
    door.toggle();
    frames(10);
    door.toggle();
    EXPECT_NEAR(door.swing(), 72, 1e-3f);
    frames(10);
    EXPECT_NEAR(door.swing(), 90, 1e-3f);
    door.toggle();
    frames(60);
    EXPECT_FLOAT_EQ(door.swing(), 0);
    EXPECT_TRUE(rayHitsLeaf());
}

TEST_F(FpController, ALockedDoorOpensOnlyOnceThePlayerHasWalkedIntoItsKey) {
    listenToLog();
    GameObject& hinge = rt.createObject("Hinge");
    auto& door = hinge.addComponent<Door>();
    door.locked = true;
    door.keyId = "cellar";
    GameObject& key = box("Key", {0, 0.5f, 2}, {0.5f, 0.5f, 0.5f}, true);
    key.addComponent<DoorKey>().keyId = "cellar";
    frames(1);

    door.toggle();
    EXPECT_FALSE(door.isOpen);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Door Hinge is locked");

    Input::setAxis("Vertical", 1);
    frames(50);
    EXPECT_FALSE(key.activeSelf());
    EXPECT_TRUE(player->hasDoorKey("cellar"));
    EXPECT_FALSE(player->hasDoorKey("attic"));
    door.toggle();
    EXPECT_TRUE(door.isOpen);
    EXPECT_FALSE(door.locked);
    EXPECT_EQ(lines.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The pickup base.

TEST_F(FpController, APickupPlaysItsSoundWhereItIsAndGoesWhenSingleUse) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "pop";
    clip->length = 0.5;
    GameObject& item = rt.createObject("Item");
    item.transform().setPosition({1, 2, 3});
    auto& pickup = item.addComponent<Zimbrel_ItemPickup>();
    pickup.pickupSound = clip;
    pickup.increaseAmount = -5;
    GameObject& again = rt.createObject("Again");
    auto& reusable = again.addComponent<Zimbrel_ItemPickup>();
    reusable.useOnce = false;
    frames(1);
    EXPECT_EQ(pickup.increaseAmount, 5);
    EXPECT_FLOAT_EQ(pickup.audioVolume, 0.69f);

    pickup.pickedUp = true;
    reusable.pickedUp = true;
    frames(1);
    EXPECT_FALSE(item.activeSelf());
    EXPECT_FALSE(pickup.pickedUp);
    GameObject* sound = rt.find("One shot audio");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->transform().position(), (Vector3{1, 2, 3}));
    auto& plays = sound->getComponent<AudioSource>()->plays();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "pop");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.69f);
    frames(30);
    EXPECT_EQ(rt.find("One shot audio"), nullptr); // gone when the clip has played

    EXPECT_TRUE(again.activeSelf());
    EXPECT_FALSE(reusable.pickedUp);
    reusable.pickedUp = true;
    frames(1);
    EXPECT_TRUE(again.activeSelf());
    EXPECT_FALSE(reusable.pickedUp);
}

// ---------------------------------------------------------------------------------------------
// Scene files and repeatability.

TEST_F(FpController, SceneFilesGiveTheFields) {
    build(R"({"objects": [
      {"name": "Door", "transform": {"rotation": [0, 30, 5]}, "components": [{"type": "Door", "fields": {"isOpen": true,
        "openAngle": -80, "swingTime": 2, "locked": true, "keyId": "red"}}]},
      {"name": "Key", "components": [{"type": "DoorKey", "fields": {"keyId": "red"}}]},
      {"name": "Item", "components": [{"type": "Zimbrel_ItemPickup", "fields": {"useOnce": false,
        "increaseAmount": 3, "audioVolume": 0.5}}]},
      {"name": "Runner", "components": [{"type": "FirstPersonPlayer", "fields": {
        "walkSpeed": 1, "runSpeed": 2, "crouchSpeed": 0.5, "jumpHeight": 2, "gravity": 9.81,
        "radius": 0.25, "standingHeight": 2, "crouchHeight": 1.2, "stepOffset": 0.1,
        "eyeBelowTop": 0.2, "runKey": "R", "jumpKey": "J", "crouchKey": "K",
        "controlsEnabled": false}},
        {"type": "SpawnManager", "fields": {"died": true}}],
       "children": [{"name": "Eye", "components": [{"type": "FirstPersonCamera", "fields": {
         "lookSensitivity": 1, "minPitch": -45, "maxPitch": 45, "yawSmoothTime": 0.2,
         "targetYaw": 10, "currentYaw": 10, "pitch": 5}}]}]}
    ]})");
    auto* door = rt.find("Door")->getComponent<Door>();
    EXPECT_TRUE(door->isOpen);
    EXPECT_FLOAT_EQ(door->openAngle, -80);
    EXPECT_TRUE(door->locked);
    EXPECT_EQ(door->keyId, "red");
    frames(1); // open from the start, with no swing, and its tilt kept
    EXPECT_FLOAT_EQ(door->swing(), -80);
    EXPECT_NEAR(door->transform().localEulerAngles().y, 310, 1e-3f);
    EXPECT_NEAR(door->transform().localEulerAngles().z, 5, 1e-3f);
    EXPECT_EQ(rt.find("Key")->getComponent<DoorKey>()->keyId, "red");
    auto* item = rt.find("Item")->getComponent<Zimbrel_ItemPickup>();
    EXPECT_FALSE(item->useOnce);
    EXPECT_EQ(item->increaseAmount, 3);
    auto* runner = rt.find("Runner")->getComponent<FirstPersonPlayer>();
    EXPECT_EQ(runner->crouchKey, "K");
    EXPECT_FLOAT_EQ(runner->stepOffset, 0.1f);
    EXPECT_FALSE(runner->controlsEnabled);
    EXPECT_FLOAT_EQ(runner->gameObject().getComponent<CapsuleCollider>()->radius(), 0.25f);
    EXPECT_NEAR(rt.find("Runner/Eye")->transform().localPosition().y, 1.8f, 1e-5f);
    EXPECT_TRUE(rt.find("Runner")->getComponent<SpawnManager>()->died);
    auto* eye = rt.find("Runner/Eye")->getComponent<FirstPersonCamera>();
    EXPECT_FLOAT_EQ(eye->maxPitch, 45);
    EXPECT_FLOAT_EQ(eye->yawSmoothTime, 0.2f);
}

/// A walk with turns, a run, a jump and a crouch, written down frame by frame.
std::string scriptedRun() {
    Runtime rt;
    registerEngineTypes(Registry::global());
    registerPhysicsTypes(Registry::global());
    registerFpControllerTypes(Registry::global());
    for (int i = -5; i < 5; ++i) {
        GameObject& o = rt.createObject("Floor");
        o.transform().setPosition({2.0f * i + 1, -0.1f, 0});
        o.addComponent<BoxCollider>().setSize({2, 0.2f, 20});
    }
    GameObject& wall = rt.createObject("Wall");
    wall.transform().setPosition({0, 1, 5});
    wall.addComponent<BoxCollider>().setSize({20, 2, 1});
    std::string error;
    auto file = SceneFile::parse(kLevel, "level.json", error);
    if (!file || !file->build(rt, error)) return error;
    Transform& body = rt.find("Player")->transform();
    std::ostringstream track;
    for (int f = 0; f < 300; ++f) {
        Input::setAxis("Vertical", f < 200 ? 1.0f : 0.0f);
        Input::setAxis("Horizontal", f % 50 < 25 ? 0.3f : -0.6f);
        Input::setAxis("Mouse X", f % 40 == 0 ? 3.0f : 0.0f);
        if (f == 60) Input::pressKey("LeftShift");
        if (f == 90) Input::pressKey("Space");
        if (f == 91) Input::releaseKey("Space");
        if (f == 150) Input::pressKey("C");
        if (f == 180) Input::releaseKey("C");
        rt.frame(kStep);
        Vector3 p = body.position();
        track << f << " " << p.x << " " << p.y << " " << p.z << " " << body.eulerAngles().y << "\n";
    }
    return track.str();
}

TEST(FpControllerRuns, TheSameInputTwiceGivesTheSameTrack) {
    std::string first = scriptedRun();
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first, scriptedRun());
}

} // namespace
