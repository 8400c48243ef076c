// The follower (position and angle smoothing, the orbit, the player's death), the A/D and
// pointer turn, and the guard's minimap marker.
#include "MovementWorld.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/registry/Registry.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/LegsModel.h"
#include "platform/fpcontroller/SpawnManager.h"
#include "player/NPCMiniMap.h"
#include "player/Zimbrel_PlayerFollow.h"
#include "player/camerarotate.h"

#include <gtest/gtest.h>

using engine::Input;
using engine::Vector3;
using test::signedDegrees;

namespace {

// ---------------------------------------------------------------------------------------------
// Zimbrel_PlayerFollow. Its fields are the scene's, so the tests set them as a scene does.

class Follow : public ::testing::Test, protected test::MovementWorld {
protected:
    // The base world is constructed first, so the component types are already registered when a
    // test builds its scene text, which names Zimbrel_PlayerFollow only as a string.
    Follow() {
        floor();
        auto& p = make("Player", {2, 0, 3});
        // A follower whose fields name no target ends up following this object, so the player's
        // start at (2, 0, 3) enters the expected positions below.
        p.addComponent<platform::FirstPersonPlayer>();
        spawn = &p.addComponent<platform::SpawnManager>();
        player = &p.transform();
    }
    /// A follower built from scene data, at `at` with `angles`, beside an object "Target" that
    /// its fields may name.
    Zimbrel_PlayerFollow& follower(const std::string& fields, Vector3 at, Vector3 angles = {}) {
        std::string error;
        std::string text = R"({"objects": [{"name": "Target"}, {"name": "Follower", "components": [
            {"type": "Zimbrel_PlayerFollow", "fields": )" +
                           fields + "}]}]}";
        // The test of file before build keeps a failed parse from being built, so the parser's own
        // message is the one reported.
        auto file = engine::SceneFile::parse(text, "follow.json", error);
        EXPECT_TRUE(file) << error;
        EXPECT_TRUE(file && file->build(rt, error)) << error;
        auto* o = rt.find("Follower");
        // The pose is set after the build but before any frame runs, so smoothing starts from
        // here.
        o->transform().setPosition(at);
        o->transform().setEulerAngles(angles);
        return *o->getComponent<Zimbrel_PlayerFollow>();
    }
    engine::Transform& of(Zimbrel_PlayerFollow& f) { return f.transform(); }
    // Looked up by name on each call, so it works only after follower() has built the scene and
    // before a test destroys the object.
    engine::Transform& target() { return rt.find("Target")->transform(); }

    platform::SpawnManager* spawn = nullptr;
    engine::Transform* player = nullptr;
};

TEST_F(Follow, DefaultFlagsSettleXAndYOnTheTargetAndItsPitchOnly) {
    auto& f = follower(R"({"followRotYAxis": false, "target": "Target",
        "offset": [1, 0.5, 7], "timeToReachTargetPosition": 0.2,
        "timeToReachTargetRotation": 0.2})",
                       {0, 0, -3}, {0, 100, 0});
    target().setPosition({4, 2, 9});
    target().setEulerAngles({30, 70, 40});
    // Five frames, half of the 0.2 s reach time, so x must lie clearly between its start at 0 and
    // its goal at 5.
    seconds(0.1);
    // On its way, not there yet: smoothing, not a jump.
    EXPECT_GT(of(f).position().x, 0.5f);
    EXPECT_LT(of(f).position().x, 4.9f);
    seconds(3);
    Vector3 p = of(f).position();
    // Target plus offset gives x = 4 + 1 and y = 2 + 0.5. Following z as well would give 9 + 7 =
    // 16, but z keeps its starting -3.
    EXPECT_NEAR(p.x, 5, 1e-3f);
    EXPECT_NEAR(p.y, 2.5f, 1e-3f);
    EXPECT_NEAR(p.z, -3, 1e-4f);
    Vector3 a = of(f).eulerAngles();
    EXPECT_NEAR(a.x, 30, 0.05f);
    // Only the pitch is taken from the target's (30, 70, 40): yaw keeps the follower's own 100 and
    // roll stays 0.
    EXPECT_NEAR(a.y, 100, 0.05f);
    EXPECT_NEAR(signedDegrees(a.z), 0, 0.05f);
}

// Position following is switched off here so that nothing pulls against the orbit, while
// followRotYAxis is left at its default, unlike in the test above.
TEST_F(Follow, OrbitsTheTargetAt20DegreesASecondKeepingItsYaw) {
    auto& f = follower(R"({"followXAxis": false, "followYAxis": false, "followRotXAxis": false,
        "target": "Target"})",
                       {1, 1, 6}, {0, 45, 0});
    target().setPosition({1, 0, 1});
    seconds(1);
    // 20 degrees clockwise seen from above: the +z side swings towards +x.
    Vector3 p = of(f).position();
    // The radius is the horizontal distance from (1, 6) to (1, 1) in x and z. After one second the
    // follower should be near x = 2.71, z = 5.70, with its height unchanged.
    const float r = 5, a = 20 * 3.14159265f / 180;
    EXPECT_NEAR(p.x, 1 + r * std::sin(a), 0.01f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 1 + r * std::cos(a), 0.01f);
    EXPECT_NEAR(of(f).eulerAngles().y, 45, 0.01f);
    // Frozen time: no orbit.
    engine::Time::setTimeScale(0);
    seconds(1);
    EXPECT_NEAR((of(f).position() - p).length(), 0, 1e-5f);
    engine::Time::setTimeScale(1);
}

// The target stays at the origin, so the follower starts exactly on its goal of (0, 0, -4) and
// only the orbit can disturb it.
TEST_F(Follow, OrbitIsPulledBackByTheFollowedCoordinates) {
    auto& f = follower(R"({"followZAxis": true, "target": "Target",
        "offset": [0, 0, -4], "timeToReachTargetPosition": 0.05})",
                       {0, 0, -4});
    // Unopposed, two seconds would swing it 40 degrees, about 2.7 units away. One frame's orbit is
    // 0.4 degrees, about 0.03 units at radius 4, so the 0.1 tolerance leaves room for a small
    // standing lag but not for a real orbit.
    seconds(2);
    // Each frame's orbit is undone by the next position pass: it stays about its place.
    EXPECT_NEAR((of(f).position() - Vector3{0, 0, -4}).length(), 0, 0.1f);
}

// No target is named, so the goal is the player's position plus 2 in height.
TEST_F(Follow, FollowsThePlayerByDefaultAndFreezesWhileItIsDead) {
    auto& f = follower(R"({"unfollowPlayerOnDeath": true, "followAllAxis": true,
        "followRotYAxis": false, "offset": [0, 2, 0], "timeToReachTargetPosition": 0.1})",
                       {-5, 0, -5});
    seconds(2);
    EXPECT_NEAR((of(f).position() - Vector3{2, 2, 3}).length(), 0, 1e-3f);
    spawn->kill();
    // Moving the player while it is dead gives the follower a new goal of (8, 2, 8), so staying at
    // (2, 2, 3) shows that following has stopped and not merely that there was nowhere to go.
    player->setPosition({8, 0, 8});
    seconds(1);
    EXPECT_NEAR((of(f).position() - Vector3{2, 2, 3}).length(), 0, 1e-3f);
    // Clearing the flag directly stands in for a respawn, and following resumes without the
    // follower being rebuilt.
    spawn->died = false;
    seconds(2);
    EXPECT_NEAR((of(f).position() - Vector3{8, 2, 8}).length(), 0, 0.01f);
}

// unfollowPlayerOnDeath is not set here, so the angles go on following the dead player. The living
// case has to be checked first, because after a death the roll stays on.
TEST_F(Follow, DeathWithLegsBelowTurnsOnTheRollForGood) {
    auto& f = follower(R"({"followXAxis": false, "followYAxis": false, "followRotXAxis": false,
        "followRotYAxis": false, "timeToReachTargetRotation": 0.1})",
                       {0, 0, 0});
    // The legs must be a child of the follower, as this is the condition for death to turn the
    // roll on.
    make("Legs", {}, &f.gameObject()).addComponent<platform::LegsModel>();
    player->setEulerAngles({0, 0, 60});
    seconds(1);
    EXPECT_NEAR(signedDegrees(of(f).eulerAngles().z), 0, 0.01f); // alive: no roll
    spawn->kill();
    seconds(1);
    EXPECT_NEAR(of(f).eulerAngles().z, 60, 0.1f);
    spawn->died = false;
    player->setEulerAngles({0, 0, 20});
    seconds(1);
    EXPECT_NEAR(of(f).eulerAngles().z, 20, 0.1f); // stays on after the respawn
}

TEST_F(Follow, AnglesTravelAsPlainNumbersNotTheShortWay) {
    auto& f = follower(R"({"followRotAllAxis": true, "followXAxis": false, "followYAxis": false,
        "target": "Target", "timeToReachTargetRotation": 1})",
                       {0, 0, 0}, {0, 350, 0});
    target().setEulerAngles({0, 10, 0});
    seconds(0.5);
    // From 350 down through 180, not up through 0.
    float yaw = of(f).eulerAngles().y;
    // The plain difference is -340 degrees, the short way only +20. The short way would stay
    // within 350 to 360 or 0 to 10, both outside this window, so the bounds tell the two routes
    // apart.
    EXPECT_GT(yaw, 20);
    EXPECT_LT(yaw, 340);
    // Eight times the reach time lets the long route settle to within the 0.05 tolerance.
    seconds(8);
    EXPECT_NEAR(of(f).eulerAngles().y, 10, 0.05f);
}

TEST_F(Follow, NothingToFollowLeavesItStill) {
    auto& f = follower(R"({"followAllAxis": true, "followRotYAxis": false, "target": "Target",
        "timeToReachTargetPosition": 1})",
                       {1, 1, 1});
    target().setPosition({5, 5, 5});
    frames(1);
    // Proves the follower was already moving, so the later standstill also rules out a glide on
    // leftover speed.
    ASSERT_GT(of(f).position().x, 1);
    rt.destroy(target().gameObject());
    frames(1); // gone at the end of this frame
    Vector3 at = of(f).position();
    seconds(1);
    // Exact equality is meant: the fixture's player still exists at (2, 0, 3), so falling back to
    // it after losing the target would show up here too.
    EXPECT_EQ(of(f).position(), at);
    EXPECT_EQ(errors(), 0);
}

// A plain test with its own world, because the Follow fixture always creates a player.
TEST(FollowWithoutPlayer, LeavesTheTargetEmptyAndStandsStill) {
    test::MovementWorld w;
    auto& o = w.make("Camera", {1, 2, 3});
    o.addComponent<Zimbrel_PlayerFollow>();
    w.seconds(1);
    EXPECT_NEAR((o.transform().position() - Vector3{1, 2, 3}).length(), 0, 1e-5f);
    EXPECT_EQ(w.errors(), 0);
}

// ---------------------------------------------------------------------------------------------
// camerarotate.

struct TurnCase {
    const char* name;
    bool a, d;
    float pointer;
    // The expected signed rate. Each held key and the pointer's direction add 90 or -90, so A with
    // the pointer to the right gives 180 and D with it gives 0.
    float degreesPerSecond;
};

class Turn : public ::testing::TestWithParam<TurnCase>, protected test::MovementWorld {};

TEST_P(Turn, TurnsAboutItsOwnVerticalAxisBySignOnly) {
    const TurnCase& c = GetParam();
    auto& o = make("Rig");
    o.transform().setEulerAngles({0, 0, 0});
    o.addComponent<camerarotate>();
    // One frame with no input lets the component start before the reference yaw is read.
    frames(1);
    float before = o.transform().eulerAngles().y;
    if (c.a) Input::pressKey("A");
    if (c.d) Input::pressKey("D");
    Input::setAxis("Mouse X", c.pointer);
    seconds(0.5);
    // Yaw is reported as 0 to 360, so a turn to the right from 0 reads as 315. Wrapping the
    // difference makes that -45, the expected half second at -90.
    float turned = signedDegrees(o.transform().eulerAngles().y - before);
    // One frame at 90 degrees a second turns 1.8 degrees, so a tolerance of 0.5 still catches a
    // single frame missed or counted twice.
    EXPECT_NEAR(turned, c.degreesPerSecond * 0.5f, 0.5f);
}

// Pointer values of 0.001 and -50 give the same speed, which shows that size is ignored. The names
// become part of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, Turn,
                         ::testing::Values(TurnCase{"A", true, false, 0, 90},
                                           TurnCase{"D", false, true, 0, -90},
                                           TurnCase{"AAndD", true, true, 0, 0},
                                           TurnCase{"PointerRight", false, false, 0.001f, 90},
                                           TurnCase{"PointerLeftFar", false, false, -50, -90},
                                           TurnCase{"AAndPointerRight", true, false, 3, 180},
                                           TurnCase{"DAndPointerRight", false, true, 3, 0}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(TurnFrozen, TimeScaleZeroTurnsNothing) {
    test::MovementWorld w;
    auto& o = w.make("Rig");
    o.transform().setEulerAngles({0, 30, 0});
    o.addComponent<camerarotate>();
    engine::Time::setTimeScale(0);
    Input::pressKey("A");
    w.seconds(1);
    // With time running, a second of A would have brought the yaw to 120.
    EXPECT_NEAR(o.transform().eulerAngles().y, 30, 1e-3f);
}

TEST(TurnTilted, TurnsAboutItsOwnUpNotTheWorlds) {
    test::MovementWorld w;
    auto& o = w.make("Rig");
    o.transform().setEulerAngles({90, 0, 0}); // its up now points along the world's +z
    o.addComponent<camerarotate>();
    w.frames(1);
    Vector3 up = o.transform().up();
    Input::pressKey("D");
    w.seconds(1);
    // Turning about its own up leaves that vector where it was. A 90 degree turn about the world's
    // vertical would swing it aside and make this length about 1.41.
    EXPECT_NEAR((o.transform().up() - up).length(), 0, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// NPCMiniMap.

// Moves its object in update, as the guard's walking does.
class Walker : public engine::Component {
public:
    // The y step matters: it makes the guard's height change every frame, so the two markers'
    // height rules give different results.
    void update() override { transform().translate({1, 0.5f, -1}); }
};

TEST(MiniMap, MarkerStandsOverTheGuardAtItsOwnHeightOrTheGuards) {
    test::MovementWorld w;
    auto& guard = w.make("Guard", {3, 0, 4});
    guard.addComponent<Walker>();
    auto& flat = w.make("Marker", {0, 50, 0}).addComponent<NPCMiniMap>();
    flat.npc_char = &guard.transform();
    auto& high = w.make("HeightMarker", {0, 50, 0}).addComponent<NPCMiniMap>();
    high.npc_char = &guard.transform();
    // Selects the guard's height. The flat marker leaves this unset and keeps its own 50.
    high.check = true;
    for (int i = 0; i < 5; ++i) {
        w.frames(1);
        // The same frame's place: the marker runs after the updates.
        Vector3 g = guard.transform().position();
        EXPECT_EQ(flat.transform().position(), (Vector3{g.x, 50, g.z}));
        EXPECT_EQ(high.transform().position(), g);
    }
    w.rt.destroy(guard);
    w.frames(2);
    // The guard's last place after five steps: x = 3 + 5 and z = 4 - 5. The marker stays there
    // without an error once its guard is gone.
    EXPECT_EQ(flat.transform().position(), (Vector3{8, 50, -1}));
    EXPECT_EQ(w.errors(), 0);
}

} // namespace
