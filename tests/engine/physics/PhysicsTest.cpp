// Physics: rays against every collider shape, triggers ignored, disabled and inactive colliders
// gone and back, layers; trigger enter/exit and collision enter in the exact step, with the other
// object; gravity, forces and kinematic pushes; moved transforms; idle static worlds; bad data;
// scene-file fields; and the same run twice giving the same log.
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace engine;

namespace {

// Because frames(n) runs n physics steps, tests can write expected step numbers and closed-form
// positions directly. runPile uses 1/60 s frames instead, so frames and steps do not pair up
// there.
constexpr double kStep = 0.02; // one frame is one fixed step

/// Writes every contact it is told about, with the physics step, into a shared log.
class ContactLog : public Component {
public:
    // Static, so components made through addComponent need no wiring; whoever owns the vector
    // points this at it and must null it before the vector dies. Null drops contacts silently.
    static inline std::vector<std::string>* sink = nullptr;
    // Builds lines such as "15 Zone enter Mover (Player)": step, own name, event, other object's
    // name and tag. Several tests compare these strings exactly, so a change of format breaks
    // them.
    void note(const char* what, GameObject& other) {
        if (!sink) return;
        std::ostringstream s;
        s << PhysicsWorld::find(gameObject().runtime())->stepCount() << " " << gameObject().name()
          << " " << what << " " << other.name() << " (" << other.tag() << ")";
        sink->push_back(s.str());
    }
    void onTriggerEnter(GameObject& other) override { note("enter", other); }
    void onTriggerExit(GameObject& other) override { note("exit", other); }
    void onCollisionEnter(GameObject& other) override { note("collision", other); }
};

/// Puts its object at `from + step * k` in the fixedUpdate of step k.
class Mover : public Component {
public:
    Vector3 from, step;
    int k = 0;
    void fixedUpdate() override {
        // Counting up before the move puts step 1 at from + step, not at from. The place is worked
        // out from k rather than added up, so rounding does not build up: from -2.95 by 0.1, k =
        // 15 gives -1.45.
        ++k;
        transform().setPosition(from + step * static_cast<float>(k));
    }
};

class Physics3D : public ::testing::Test {
protected:
    Physics3D() { ContactLog::sink = &log; }
    // The sink must be cleared here, in the destructor body: members go in reverse order, so log
    // dies before rt, and a contact reported while rt tears down would otherwise write into a dead
    // vector.
    ~Physics3D() override { ContactLog::sink = nullptr; }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kStep);
    }
    // Gives every object a ContactLog, so both sides of a contact write a line. The tag shows up
    // in the other side's line.
    GameObject& object(const char* name, Vector3 at, const char* tag = "Untagged") {
        GameObject& o = rt.createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<ContactLog>();
        return o;
    }
    // Adds no Rigidbody, so the box is a static collider. A test that needs a moving or kinematic
    // one must add the body itself.
    BoxCollider& box(const char* name, Vector3 at, Vector3 size, bool trigger = false) {
        auto& c = object(name, at).addComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return c;
    }
    // A dynamic body unless the test makes it kinematic. With radius 0.5 it rests with its centre
    // 0.5 above a floor, a height the tests rely on.
    Rigidbody& ball(const char* name, Vector3 at, const char* tag = "Ball") {
        GameObject& o = object(name, at, tag);
        o.addComponent<SphereCollider>().setRadius(0.5f);
        return o.addComponent<Rigidbody>();
    }
    // Returns null on a miss, so a caller that chains ->name() presumes a hit. It runs no frame
    // first: the answer must reflect changes made just before the call.
    GameObject* hitAlongX(Vector3 from, float length = 100, int mask = Physics::kAllLayers) {
        RaycastHit hit;
        return Physics::raycast(from, {1, 0, 0}, hit, length, mask) ? hit.gameObject() : nullptr;
    }

    Runtime rt;
    std::vector<std::string> log;
};

// ---------------------------------------------------------------------------------------------
// Ray casts.

struct ShapeCase {
    // Becomes the test's name through the generator at the end of the suite, so it must be unique
    // there and hold just letters, digits or underscores.
    const char* name;
    std::function<void(GameObject&)> add; // a shape whose surface faces -x at x = 4.5
    float distance;                       // from x = 0 along +x
};

class RayShapes : public Physics3D, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RayShapes, HitsTheSurfaceWithPointNormalAndDistance) {
    GameObject& target = object("Target", {5, 0, 0});
    GetParam().add(target);
    RaycastHit hit;
    // The length-2 direction shows that distance is in world units: counted in direction lengths,
    // the plain box at 4.5 would read 2.25.
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {2, 0, 0}, hit, 10)); // direction need not be unit
    EXPECT_EQ(hit.gameObject(), &target);
    EXPECT_NEAR(hit.distance, GetParam().distance, 0.01f);
    // The ray runs from the origin along +x, so the hit point's x equals the distance.
    EXPECT_NEAR(hit.point.x, GetParam().distance, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-3f);
    // Too short a ray does not reach it.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, GetParam().distance - 0.05f));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RayShapes,
    ::testing::Values(
        ShapeCase{"box", [](GameObject& o) { o.addComponent<BoxCollider>(); }, 4.5f},
        ShapeCase{"scaledBox",
                  [](GameObject& o) {
                      o.transform().setLocalScale({2, 2, 2});
                      // Size 0.5 times scale 2 is 1 wide in the world, so the face is at 5 - 0.5 =
                      // 4.5. With the scale ignored it would be at 4.75.
                      o.addComponent<BoxCollider>().setSize({0.5f, 1, 1});
                  },
                  4.5f},
        ShapeCase{"turnedBox",
                  [](GameObject& o) {
                      o.transform().setEulerAngles({0, 90, 0});
                      // The turn about y swings the 3-long side onto z and leaves a 1-wide side
                      // facing the ray. Unturned, the face would be at 5 - 1.5 = 3.5 instead of
                      // 4.5.
                      o.addComponent<BoxCollider>().setSize({3, 1, 1}); // 1 wide along x
                  },
                  4.5f},
        ShapeCase{"boxWithCenter",
                  [](GameObject& o) {
                      auto& c = o.addComponent<BoxCollider>();
                      // The offset moves the middle to x = 4, and half of the width 3 brings the
                      // face to 4 - 1.5 = 2.5.
                      c.setCenter({-1, 0, 0});
                      c.setSize({3, 1, 1});
                  },
                  2.5f},
        ShapeCase{"sphere", [](GameObject& o) { o.addComponent<SphereCollider>(); }, 4.5f},
        ShapeCase{"capsuleAlongX",
                  [](GameObject& o) {
                      auto& c = o.addComponent<CapsuleCollider>();
                      c.setDirection(0);
                      // Height counts the round caps: half of 3 puts the tip at 5 - 1.5 = 3.5.
                      // Were the caps extra, the tip would lie a radius nearer.
                      c.setHeight(3);
                  },
                  3.5f},
        ShapeCase{"capsuleUpright", [](GameObject& o) { o.addComponent<CapsuleCollider>(); }, 4.5f},
        ShapeCase{"mesh",
                  [](GameObject& o) {
                      // One square facing -x, at x = -0.5 from the object.
                      o.addComponent<MeshCollider>().setMesh(
                          {{-0.5f, -1, -1}, {-0.5f, 1, -1}, {-0.5f, 1, 1}, {-0.5f, -1, 1}},
                          {0, 1, 2, 0, 2, 3});
                  },
                  4.5f},
        ShapeCase{
            "convexMesh",
            [](GameObject& o) {
                // The same square plus a fifth point behind it at x = 1, which no triangle uses.
                // Without that point all vertices lie in one plane and enclose no volume. The side
                // facing the ray stays at 4.5.
                auto& c = o.addComponent<MeshCollider>();
                c.setMesh(
                    {{-0.5f, -1, -1}, {-0.5f, 1, -1}, {-0.5f, 1, 1}, {-0.5f, -1, 1}, {1, 0, 0}},
                    {0, 1, 2, 0, 2, 3});
                c.setConvex(true);
            },
            4.5f},
        ShapeCase{"bodyPart",
                  [](GameObject& o) {
                      o.addComponent<BoxCollider>();
                      // Here the collider belongs to a body instead of standing alone as a static
                      // one; the ray must still report the object.
                      o.addComponent<Rigidbody>().setIsKinematic(true);
                  },
                  4.5f}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Physics3D, RaysPassTriggersAndIgnoreWhatTheyStartIn) {
    // The zone's face at x = 1.5 is nearer than the wall's at 4.5, so a ray that stopped at
    // triggers would report Zone.
    box("Zone", {2, 0, 0}, {1, 1, 1}, true);
    box("Wall", {5, 0, 0}, {1, 1, 1});
    // The ray starts inside these.
    object("Shell", {0, 0, 0}).addComponent<CapsuleCollider>();
    // Spans x from -0.3 to 0.7, so the origin is inside but off centre, and its far side at 0.7
    // must not count as a hit either.
    object("Crate", {0.2f, 0, 0}).addComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Wall");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f, 0.01f);
}

TEST_F(Physics3D, DisabledOrInactiveCollidersAreGoneUntilTheyComeBack) {
    auto& near = box("Near", {2, 0, 0}, {1, 1, 1});
    box("Far", {5, 0, 0}, {1, 1, 1});
    EXPECT_EQ(hitAlongX({}), &near.gameObject());

    // No frame runs between these changes and the rays, so enabling and disabling must reach ray
    // casts without waiting for a step.
    near.setEnabled(false);
    EXPECT_EQ(hitAlongX({})->name(), "Far");
    near.setEnabled(true);
    EXPECT_EQ(hitAlongX({})->name(), "Near");

    near.gameObject().setActive(false);
    EXPECT_EQ(hitAlongX({})->name(), "Far");
    // Steps that pass while the object is inactive must neither bring its collider back nor stop
    // it from returning later.
    frames(3);
    near.gameObject().setActive(true);
    EXPECT_EQ(hitAlongX({})->name(), "Near");

    rt.destroy(near.gameObject());
    // A frame passes before the next ray so that the destruction has taken effect; near must not
    // be used from here on.
    frames(1);
    EXPECT_EQ(hitAlongX({})->name(), "Far");
}

TEST_F(Physics3D, LayerMaskChoosesWhatRaysSee) {
    box("Near", {2, 0, 0}, {1, 1, 1}).gameObject().setLayer(8);
    box("Far", {5, 0, 0}, {1, 1, 1});
    // Masks have one bit per layer. All bits but 8 hide Near and leave Far; bit 8 alone does the
    // opposite; bit 3 matches neither object, so that ray finds nothing.
    EXPECT_EQ(hitAlongX({}, 100, ~(1 << 8))->name(), "Far");
    EXPECT_EQ(hitAlongX({}, 100, 1 << 8)->name(), "Near");
    EXPECT_EQ(hitAlongX({}, 100, 1 << 3), nullptr);
}

TEST_F(Physics3D, GameCodeMovesReachTheWorld) {
    auto& wall = box("Wall", {5, 0, 0}, {1, 1, 1});
    GameObject& parent = rt.createObject("Parent");
    GameObject& child = rt.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({0, 10, 0});
    child.addComponent<SphereCollider>();
    EXPECT_EQ(hitAlongX({-5, 10, 0}), &child);

    // Moved straight through the transform with no frame afterwards: the next ray must already
    // find the face at 3 - 0.5 = 2.5.
    wall.transform().setPosition({3, 0, 0});
    EXPECT_NEAR(hitAlongX({})->transform().position().x, 3, 1e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
    // Half of the new width 3 brings the face to 3 - 1.5 = 1.5.
    wall.transform().setLocalScale({3, 1, 1}); // the shape is rebuilt at its new size
    ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 0.01f);

    // A child collider follows its parent.
    parent.transform().setPosition({0, -10, 0});
    // The child sits 10 above its parent, so moving the parent to y = -10 brings it to y = 0. It
    // leaves the upper ray and stands ahead of the wall on the lower one.
    EXPECT_EQ(hitAlongX({-5, 10, 0}), nullptr);
    EXPECT_EQ(hitAlongX({-5, 0, 0}), &child);
}

// ---------------------------------------------------------------------------------------------
// Triggers and collisions.

struct CrossCase {
    const char* name;
    // Chooses which of the two colliders is the trigger; the test makes the other one solid, and
    // expects the same log either way.
    bool triggerOnMover;
    std::function<void(GameObject&)> shape; // half width 0.5 along x
};

class TriggerCrossing : public Physics3D, public ::testing::WithParamInterface<CrossCase> {};

// The mover's centre is at -2.95 + 0.1 k in step k; the zone spans x in [-1, 1]. Shapes with a
// half width of 0.5 first overlap at k = 15 (-1.45) and last at k = 44 (1.45).
TEST_P(TriggerCrossing, EnterAndExitInTheExactStep) {
    GameObject& zone = object("Zone", {0, 0, 0}, "Exit");
    auto& zoneBox = zone.addComponent<BoxCollider>();
    zoneBox.setSize({2, 2, 2});
    zoneBox.setIsTrigger(!GetParam().triggerOnMover);

    GameObject& mover = object("Mover", {-2.95f, 0, 0}, "Player");
    GetParam().shape(mover);
    // Asking for the base type Collider finds whichever shape the case added.
    mover.getComponent<Collider>()->setIsTrigger(GetParam().triggerOnMover);
    // The body is needed for any event at all: two static colliders raise no trigger events, as
    // StaticCollidersDoNotEnterStaticTriggers checks. Being kinematic, it goes just where Mover
    // puts it.
    mover.addComponent<Rigidbody>().setIsKinematic(true);
    auto& m = mover.addComponent<Mover>();
    // Touching happens at x = -1.5 and 1.5, and the start at -2.95 keeps each step 0.05 away from
    // both (k = 14 gives -1.55, k = 15 gives -1.45), so rounding cannot shift an event by a step.
    m.from = {-2.95f, 0, 0};
    m.step = {0.1f, 0, 0};

    frames(60);
    // Exit comes at k = 45, where x = 1.55 is the first place clear of the zone. The order within
    // a step is checked too: Zone comes first whichever side is the trigger.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "15 Zone enter Mover (Player)", "15 Mover enter Zone (Exit)",
                       "45 Zone exit Mover (Player)", "45 Mover exit Zone (Exit)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerCrossing,
    ::testing::Values(
        CrossCase{"sphere", false, [](GameObject& o) { o.addComponent<SphereCollider>(); }},
        CrossCase{"box", false, [](GameObject& o) { o.addComponent<BoxCollider>(); }},
        CrossCase{"capsule", false, [](GameObject& o) { o.addComponent<CapsuleCollider>(); }},
        CrossCase{"triggerOnTheBody", true,
                  [](GameObject& o) { o.addComponent<SphereCollider>(); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Physics3D, StaticCollidersDoNotEnterStaticTriggers) {
    // The three boxes overlap or touch around the origin, but none has a Rigidbody, so ten steps
    // must log nothing.
    box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    box("Other", {0, 0.5f, 0}, {1, 1, 1}, true);
    frames(10);
    EXPECT_TRUE(log.empty());
}

TEST_F(Physics3D, LeavingTheWorldInsideATriggerIsNoExitAndComingBackEntersAgain) {
    box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Rigidbody& body = ball("Item", {0, 0, 0}, "PickUp");
    // Kinematic, so gravity cannot carry the item out of the zone and cause a real exit.
    body.setIsKinematic(true);
    frames(2);
    body.gameObject().setActive(false);
    frames(2);
    body.gameObject().setActive(true);
    frames(2);
    // Switched off inside the zone is no exit for either side; switched on again, both hear
    // it enter. The same for a collider disabled inside, and for a destroyed item.
    body.gameObject().getComponent<Collider>()->setEnabled(false);
    frames(2);
    body.gameObject().getComponent<Collider>()->setEnabled(true);
    frames(2);
    rt.destroy(body.gameObject());
    frames(2);
    // Each frames(2) covers two steps: present in 1-2, inactive in 3-4, back in 5-6, disabled in
    // 7-8, back in 9-10, destroyed before 11. Hence enters at 1, 5 and 9, and no exit line.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "1 Zone enter Item (PickUp)", "1 Item enter Zone (Untagged)",
                       "5 Zone enter Item (PickUp)", "5 Item enter Zone (Untagged)",
                       "9 Zone enter Item (PickUp)", "9 Item enter Zone (Untagged)"}));
}

TEST_F(Physics3D, FallingBallHitsTheFloorOnceAndSleeps) {
    box("Floor", {0, -0.5f, 0}, {10, 1, 10}).gameObject().setTag("Floor");
    Rigidbody& body = ball("Ball", {0, 3, 0});
    PhysicsWorld& world = *PhysicsWorld::find(rt);

    // Before it lands it falls freely: after n steps y = 3 - g dt² n(n+1)/2.
    frames(10);
    // 55 is 1 + 2 + ... + 10: velocity is updated before position, so step n already moves by g
    // dt² n. That gives a drop of about 0.216.
    EXPECT_NEAR(body.transform().position().y, 3 - 9.81 * kStep * kStep * 55, 1e-4);
    EXPECT_NEAR(body.velocity().y, -9.81 * kStep * 10, 1e-4);

    // 300 steps in all, or 6 s: time to land, settle and fall asleep.
    frames(290);
    // One line from each side. Staying in contact must not report the collision again.
    ASSERT_EQ(log.size(), 2u);
    // Lands near t = sqrt(2 * 2.5 / g) = 0.71 s, step 36.
    int step = std::stoi(log[0]);
    // The ball has 2.5 to fall, and 0.003924 n(n+1)/2 passes that in step 36 (2.47 after 35 steps,
    // 2.61 after 36). One step of slack is allowed either way.
    EXPECT_GE(step, 35);
    EXPECT_LE(step, 37);
    // Cutting at the first space drops the step number, which may vary by one, so the rest can be
    // compared exactly.
    EXPECT_EQ(log[0].substr(log[0].find(' ')), " Floor collision Ball (Ball)");
    EXPECT_EQ(log[1].substr(log[1].find(' ')), " Ball collision Floor (Floor)");
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f);

    // At rest it sleeps, and the world stops simulating.
    EXPECT_TRUE(body.isSleeping());
    // Counts steps that were really simulated, unlike stepCount, which also advances while the
    // world is idle.
    std::uint64_t simulated = world.simulatedStepCount();
    frames(20);
    EXPECT_EQ(world.simulatedStepCount(), simulated);
    // A push wakes it.
    body.setVelocity({1, 0, 0});
    frames(1);
    EXPECT_FALSE(body.isSleeping());
    // One step at speed 1 covers 0.02; half of that is asked for, to leave room for friction with
    // the floor.
    EXPECT_GT(body.transform().position().x, 0.01f);
}

TEST_F(Physics3D, ConstantForceAndOneStepForce) {
    Rigidbody& steady = ball("Steady", {0, 0, 0});
    steady.setUseGravity(false);
    steady.setMass(2);
    steady.setConstantForce({4, 0, 0}); // a = 2
    // Placed 5 above the other ball so the two cannot touch and spoil each other's motion.
    Rigidbody& kicked = ball("Kicked", {0, 5, 0});
    kicked.setUseGravity(false);
    frames(1); // both in the world
    // Added after the first frame, so all ten following steps carry the kick: 0.2 of speed gives
    // 0.2 * 0.02 * 10 = 0.04 of travel. The sums take the untouched mass to be 1.
    kicked.addForce({0, 0, 10});
    frames(10);
    // The force acts in all 11 steps, the first frame included, so the sum is 1 + ... + 11 = 66
    // and x = 2 * 0.0004 * 66 = 0.0528.
    EXPECT_NEAR(steady.transform().position().x, 2 * kStep * kStep * (11 * 12 / 2), 1e-4);
    // Only one step of force: v = F/m dt, kept since.
    EXPECT_NEAR(kicked.velocity().z, 10 * kStep, 1e-5);
    EXPECT_NEAR(kicked.transform().position().z, 10 * kStep * kStep * 10, 1e-4);
}

TEST_F(Physics3D, KinematicBodyPushesADynamicOne) {
    box("Floor", {0, -0.5f, 0}, {20, 1, 20}).gameObject().setTag("Floor");
    Rigidbody& target = ball("Target", {0, 0.5f, 0});
    GameObject& pusher = object("Pusher", {-3, 0.5f, 0}, "Pusher");
    pusher.addComponent<BoxCollider>();
    pusher.addComponent<Rigidbody>().setIsKinematic(true);
    auto& m = pusher.addComponent<Mover>();
    m.from = {-3, 0.5f, 0};
    m.step = {0.05f, 0, 0};
    frames(60); // the pusher ends at x = 0
    // The pusher's front face ends at x = 0.5, so a ball of radius 0.5 must have its centre near
    // 1.0 or beyond; 0.9 allows a little overlap.
    EXPECT_GT(target.transform().position().x, 0.9f);
    // Searches for part of a line because the log also holds floor contacts and the step of the
    // first push is not fixed here.
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) {
                               return l.find("Target collision Pusher (Pusher)") !=
                                      std::string::npos;
                           }),
              log.end());
}

TEST_F(Physics3D, TeleportedDynamicBodyCarriesOnFromThere) {
    Rigidbody& body = ball("Ball", {0, 0, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    frames(5);
    // The write must replace the simulated place but keep the velocity: 10 + 5 * 0.02 = 10.1.
    // Ignoring the write would give about 0.2, losing the speed exactly 10.
    body.transform().setPosition({10, 0, 0});
    frames(5);
    EXPECT_NEAR(body.transform().position().x, 10 + 5 * kStep, 1e-4);
}

TEST_F(Physics3D, StaticWorldCostsNoSimulation) {
    for (int i = 0; i < 200; ++i) {
        box("Box", {static_cast<float>(i * 2), 0, 0}, {1, 1, 1});
        // Every tenth box gets a zone around it, 20 in all, which makes the 220 objects counted
        // below. They overlap boxes, but with no body nothing is raised.
        if (i % 10 == 0) box("Zone", {static_cast<float>(i * 2), 0, 0}, {3, 3, 3}, true);
    }
    frames(50);
    PhysicsWorld& world = *PhysicsWorld::find(rt);
    // The step count goes on while the simulated count stays 0: steps still happen, but an
    // all-static world skips their simulation.
    EXPECT_EQ(world.stepCount(), 50u);
    EXPECT_EQ(world.simulatedStepCount(), 0u);
    EXPECT_EQ(world.objectCount(), 220);
    EXPECT_TRUE(log.empty());
}

TEST_F(Physics3D, TimeScaleZeroStopsPhysics) {
    Rigidbody& body = ball("Ball", {0, 3, 0});
    // One step first, so the ball is already falling when time stops; any further step would
    // change y, which is why exact equality can be asked for.
    frames(1);
    rt.time().timeScale = 0;
    float y = body.transform().position().y;
    frames(20);
    EXPECT_EQ(body.transform().position().y, y);
}

// ---------------------------------------------------------------------------------------------
// Bad data, scene files, determinism.

struct BadCase {
    const char* name;
    std::function<void(GameObject&)> add;
    // Matched as part of a log line: the first case gives nearly the whole message, the others
    // just the part that names the bad value.
    const char* message;
};

class BadColliders : public Physics3D, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadColliders, OneErrorLineAndTheRestRuns) {
    // Capturing starts before the bad collider is added, so an error logged at any point from then
    // on is counted.
    LogCapture errors;
    GameObject& bad = object("Bad", {2, 0, 0});
    GetParam().add(bad);
    box("Good", {5, 0, 0}, {1, 1, 1});
    frames(3);
    // Going off and on puts the collider through activation again; the same bad data must not be
    // reported a second time.
    bad.setActive(false);
    bad.setActive(true);
    frames(3);
    EXPECT_EQ(errors.count(GetParam().message), 1);
    EXPECT_TRUE(errors.contains("Bad ("));
    // Bad stands at x = 2, in front of Good at 5, so hitting Good shows both that the bad collider
    // is left out and that the others still work.
    EXPECT_EQ(hitAlongX({})->name(), "Good");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadColliders,
    ::testing::Values(
        BadCase{"negativeBox",
                [](GameObject& o) {
                    o.addComponent<BoxCollider>().setSize({-1, 1, 1});
                },
                "Bad (BoxCollider): size (-1, 1, 1) has a negative side; the collider takes no "
                "part in physics until it is fixed"},
        BadCase{"negativeRadius",
                [](GameObject& o) { o.addComponent<SphereCollider>().setRadius(-0.5f); },
                "radius -0.5 is negative"},
        BadCase{"capsuleAxis",
                [](GameObject& o) { o.addComponent<CapsuleCollider>().setDirection(3); },
                "direction 3 is not an axis"},
        BadCase{"meshIndex",
                [](GameObject& o) {
                    o.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                                           {0, 1, 7});
                },
                "triangle index 7 is outside the 3 vertices"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Physics3D, SceneFilesGiveColliderAndBodyFields) {
    // The file names its components by type, so these types are registered before it is parsed and
    // built.
    registerPhysicsTypes(Registry::global());
    std::string error;
    auto file = SceneFile::parse(R"({"objects": [
      {"name": "Floor", "components": [
        {"type": "BoxCollider", "fields": {"size": [10, 1, 10], "center": [0, -0.5, 0]}}]},
      {"name": "Zone", "transform": {"position": [3, 1, 0]}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.75, "isTrigger": true}}]},
      {"name": "Guard", "transform": {"position": [0, 1, 0]}, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 1.5, "direction": 2}},
        {"type": "Rigidbody", "fields": {"mass": 3, "isKinematic": true, "useGravity": false,
          "freezeRotation": true, "constantForce": [0, 1, 0], "velocity": [0, 0, 0]}}]},
      {"name": "Ramp", "components": [{"type": "MeshCollider", "fields": {
        "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 1, 2], "convex": false}}]}
    ]})",
                                 "physics.json", error);
    // ASSERT rather than EXPECT, since the next line dereferences file; the parser's error text is
    // printed on failure.
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->build(rt, error)) << error;
    auto* floor = rt.find("Floor")->getComponent<BoxCollider>();
    EXPECT_EQ(floor->size(), (Vector3{10, 1, 10}));
    EXPECT_EQ(floor->center(), (Vector3{0, -0.5f, 0}));
    EXPECT_TRUE(rt.find("Zone")->getComponent<SphereCollider>()->isTrigger());
    auto* guard = rt.find("Guard")->getComponent<CapsuleCollider>();
    EXPECT_EQ(guard->direction(), 2);
    auto* body = rt.find("Guard")->getComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->mass(), 3);
    EXPECT_EQ(rt.find("Ramp")->getComponent<MeshCollider>()->triangles().size(), 3u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Guard");
    // Direction 2 lays the capsule along z, so its top is one radius above its centre: 1 + 0.25 =
    // 1.25. Standing upright with height 1.5 it would reach 1.75, and the distance would be 3.25.
    EXPECT_NEAR(hit.distance, 5 - 1.25f, 0.01f);
    // At x = z = 4 the ray clears Guard, Zone and Ramp but is still over the floor, whose centre
    // offset of -0.5 puts its top at y = 0.
    ASSERT_TRUE(Physics::raycast({4, 5, 4}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->name(), "Floor");
    EXPECT_NEAR(hit.distance, 5, 0.01f);
}

/// Balls dropped through a trigger onto a floor and into each other, logged with their final
/// places to the last digit.
std::vector<std::string> runPile() {
    std::vector<std::string> out;
    {
        Runtime rt;
        // Contacts and the final places go into the same vector, so a single comparison covers
        // both event order and motion.
        ContactLog::sink = &out;
        auto add = [&](const char* name, Vector3 at) -> GameObject& {
            GameObject& o = rt.createObject(name);
            o.transform().setPosition(at);
            o.addComponent<ContactLog>();
            return o;
        };
        add("Floor", {0, -0.5f, 0}).addComponent<BoxCollider>().setSize({10, 1, 10});
        auto& zone = add("Zone", {0, 2, 0}).addComponent<BoxCollider>();
        zone.setSize({4, 1, 4});
        zone.setIsTrigger(true);
        std::vector<Rigidbody*> balls;
        const char* names[] = {"Ball0", "Ball1", "Ball2", "Ball3", "Ball4", "Ball5"};
        for (int i = 0; i < 6; ++i) {
            // Heights 1.1 apart keep the balls of diameter 1 from overlapping at the start, and
            // the small shifts in x and z make them strike off centre and scatter.
            GameObject& b =
                add(names[i], {0.3f * static_cast<float>(i % 3), 4 + 1.1f * static_cast<float>(i),
                               0.2f * static_cast<float>(i % 2)});
            b.addComponent<SphereCollider>().setRadius(0.5f);
            balls.push_back(&b.addComponent<Rigidbody>());
        }
        for (int f = 0; f < 150; ++f)
            rt.frame(1.0 / 60);
        for (Rigidbody* b : balls) {
            std::ostringstream s;
            // Nine significant digits tell any two different floats apart, so the smallest
            // difference between runs shows up in the text.
            s.precision(9);
            Vector3 p = b->transform().position();
            s << "at " << p.x << " " << p.y << " " << p.z;
            out.push_back(s.str());
        }
        // Cleared before the block ends and rt is destroyed, so teardown cannot add lines to the
        // result.
        ContactLog::sink = nullptr;
    }
    return out;
}

TEST(PhysicsDeterminism, TheSameRunTwiceGivesTheSameLog) {
    std::vector<std::string> first = runPile();
    std::vector<std::string> second = runPile();
    // Six lines are final places, so more than 12 means at least seven contact lines. Without this
    // check, two runs in which nothing touched would also compare equal.
    EXPECT_GT(first.size(), 12u); // contacts happened
    EXPECT_EQ(first, second);
}

} // namespace

namespace {

/// Switches another object on as it goes (as game code may while a runtime tears down).
class SwitchOnWhenOff : public Component {
public:
    GameObject* target = nullptr;
    void onDisable() override {
        // The target stays null until the test has built the object to switch on.
        if (target) target->setActive(true);
    }
};

TEST(PhysicsWorlds, CollidersEnabledDuringTeardownDoNotHauntTheNextRuntime) {
    for (int round = 0; round < 3; ++round) {
        Runtime rt; // each round's runtime takes the last one's place
        auto& switcher = rt.createObject("Switch").addComponent<SwitchOnWhenOff>();
        GameObject& hidden = rt.createObject("Hidden");
        hidden.setActive(false);
        hidden.addComponent<BoxCollider>();
        // As rt is destroyed, the switcher's onDisable activates Hidden, and its collider is
        // enabled while the runtime is already coming down. The next round shows whether anything
        // of that was left behind.
        switcher.target = &hidden;
        GameObject& wall = rt.createObject("Wall");
        wall.transform().setPosition({5, 0, 0});
        wall.addComponent<BoxCollider>();
        RaycastHit hit;
        // raycast is given no runtime, so which world answers depends on state outside rt.
        // Comparing with this round's wall shows that the new world answers, even before its first
        // frame.
        ASSERT_TRUE(Physics::raycast({0, 0, 0}, {1, 0, 0}, hit));
        EXPECT_EQ(hit.gameObject(), &wall);
        rt.frame(kStep);
    }
}

} // namespace
