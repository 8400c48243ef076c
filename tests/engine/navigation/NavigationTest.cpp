// Navigation: a mesh built from a floor of boxes, an agent walking around a wall (never through
// it), stopping distance and auto-braking, when a path is pending, the mesh cache across scene
// loads and geometry changes, paths planned without an agent, the same run twice, and agents or
// destinations off the mesh.
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kStep = 0.02; // one frame is one fixed step

/// A 20 x 20 floor of four boxes with its top at y = 0, and a wall across the middle from
/// z = -6 to z = 6 (x from -0.5 to 0.5), so the way from x = -5 to x = 5 goes round an end.
void buildLevel(Runtime& rt, bool withWall = true) {
    GameObject& level = rt.createObject("Level");
    level.addComponent<NavMeshSurface>();
    for (int i = 0; i < 4; ++i) {
        GameObject& tile = rt.createObject("Floor" + std::to_string(i), &level.transform());
        tile.transform().setPosition({i % 2 ? 5.0f : -5.0f, -0.5f, i / 2 ? 5.0f : -5.0f});
        tile.addComponent<BoxCollider>().setSize({10, 1, 10});
    }
    if (withWall) {
        GameObject& wall = rt.createObject("Wall", &level.transform());
        wall.transform().setPosition({0, 1, 0});
        wall.addComponent<BoxCollider>().setSize({1, 2, 12});
    }
}

class Navigation : public ::testing::Test {
protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kStep);
    }
    NavMeshAgent& agent(const char* name, Vector3 at) {
        GameObject& o = rt.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>();
    }
    Runtime rt;
};

TEST_F(Navigation, MeshFromAFloorOfBoxesHoldsAgentsOnTheFloor) {
    LogCapture log;
    buildLevel(rt);
    NavMeshAgent& a = agent("Walker", {-5, 0.3f, 2});
    frames(1);
    auto* surface = rt.find("Level")->getComponent<NavMeshSurface>();
    EXPECT_GT(surface->polygonCount(), 0);
    EXPECT_TRUE(log.contains("Level (NavMeshSurface): navigation mesh built, "));
    EXPECT_TRUE(a.isOnNavMesh());
    // Snapped down onto the floor's top, within a fraction of a cell.
    Vector3 p = a.transform().position();
    EXPECT_NEAR(p.y, 0, 0.06);
    EXPECT_NEAR(p.x, -5, 1e-3);
    EXPECT_NEAR(p.z, 2, 1e-3);
}

TEST_F(Navigation, AgentWalksRoundTheWallNeverThroughIt) {
    buildLevel(rt);
    NavMeshAgent& a = agent("Walker", {-5, 0, 0});
    a.speed = 4;
    frames(1);
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    frames(1);
    ASSERT_TRUE(a.hasPath());
    // Round an end of the wall: much longer than the 10 units straight across.
    EXPECT_GT(a.remainingDistance(), 14);
    EXPECT_LT(a.remainingDistance(), 20);
    float last = a.remainingDistance();
    for (int i = 0; i < 500; ++i) {
        frames(1);
        Vector3 p = a.transform().position();
        // Never nearer the wall than its radius (less half a cell of voxel rounding), so it
        // crosses x = 0 only past an end.
        float dx = std::max(0.0f, std::fabs(p.x) - 0.5f), dz = std::max(0.0f, std::fabs(p.z) - 6);
        ASSERT_GT(std::sqrt(dx * dx + dz * dz), 0.4f)
            << "step " << i << " at " << p.x << ", " << p.z;
        if (std::fabs(p.x) < 0.5f) {
            ASSERT_GT(std::fabs(p.z), 6.4f) << "step " << i;
        }
        ASSERT_LE(a.remainingDistance(), last + 1e-3f) << "step " << i;
        last = a.remainingDistance();
    }
    Vector3 p = a.transform().position();
    EXPECT_NEAR(p.x, 5, 0.05);
    EXPECT_NEAR(p.z, 0, 0.05);
    EXPECT_NEAR(a.remainingDistance(), 0, 0.05);
    EXPECT_EQ(a.velocity(), Vector3{});
}

struct BrakeCase {
    bool autoBraking;
    float stoppingDistance;
};

class Braking : public Navigation, public ::testing::WithParamInterface<BrakeCase> {};

TEST_P(Braking, StopsShortByTheStoppingDistanceBrakingOnlyWhenAsked) {
    buildLevel(rt, false);
    NavMeshAgent& a = agent("Walker", {-8, 0, 3});
    a.speed = 5;
    a.acceleration = 10;
    a.autoBraking = GetParam().autoBraking;
    a.stoppingDistance = GetParam().stoppingDistance;
    frames(1);
    ASSERT_TRUE(a.SetDestination({8, 0, 3}));
    float lastSpeed = 0;
    for (int i = 0; i < 400; ++i) {
        float before = a.remainingDistance();
        frames(1);
        float v = a.velocity().length();
        if (v > 0) lastSpeed = v;
        // Braking: slow before the stopping point; without: full speed up to it.
        if (before > 0 && before - a.stoppingDistance < 0.3f && v > 0) {
            if (a.autoBraking) {
                EXPECT_LT(v, 3.0f) << "step " << i;
            } else {
                EXPECT_GT(v, 4.0f) << "step " << i;
            }
        }
    }
    EXPECT_NEAR(a.remainingDistance(), GetParam().stoppingDistance, 0.05);
    EXPECT_NEAR(a.transform().position().x, 8 - GetParam().stoppingDistance, 0.05);
    EXPECT_EQ(a.velocity(), Vector3{});
    if (a.autoBraking) {
        EXPECT_LT(lastSpeed, 1.5f);
    } else {
        EXPECT_NEAR(lastSpeed, 5, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Braking,
                         ::testing::Values(BrakeCase{true, 0}, BrakeCase{true, 2},
                                           BrakeCase{false, 0}, BrakeCase{false, 2}));

TEST_F(Navigation, PathIsPendingUntilTheNextStep) {
    buildLevel(rt);
    NavMeshAgent& a = agent("Walker", {-5, 0, 0});
    frames(1);
    EXPECT_FALSE(a.pathPending());
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    // Time scale 0 has no fixed steps: the path waits.
    rt.time().timeScale = 0;
    frames(3);
    EXPECT_TRUE(a.pathPending());
    rt.time().timeScale = 1;
    frames(1);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_GT(a.remainingDistance(), 10);
    // A new destination each step (a chase) is pending again until the step plans it.
    ASSERT_TRUE(a.SetDestination({5, 0, 8}));
    EXPECT_TRUE(a.pathPending());
    frames(1);
    EXPECT_FALSE(a.pathPending());
    a.ResetPath();
    frames(1);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0);
}

TEST_F(Navigation, MeshIsReusedOnReloadAndRebuiltWhenTheGeometryChanges) {
    bool wall = true;
    rt.scenes().setSceneList({{"Level", [&](Scene&) {
                                   buildLevel(rt, wall);
                                   return true;
                               }}});
    LogCapture log;
    ASSERT_TRUE(rt.scenes().loadSceneNow(0));
    frames(1);
    NavigationWorld& world = *NavigationWorld::find(rt);
    EXPECT_EQ(world.buildCount(), 1);
    ASSERT_TRUE(rt.scenes().loadSceneNow(0));
    frames(1);
    EXPECT_EQ(world.buildCount(), 1);
    EXPECT_EQ(world.reuseCount(), 1);
    EXPECT_TRUE(log.contains("navigation mesh unchanged, "));
    // The same scene with other geometry is built again.
    wall = false;
    ASSERT_TRUE(rt.scenes().loadSceneNow(0));
    frames(1);
    EXPECT_EQ(world.buildCount(), 2);
    // So is a moved wall, when the level asks for a rebuild; asking again changes nothing.
    rt.find("Level/Floor0")->transform().setPosition({-5, -0.4f, -5});
    auto* surface = rt.find("Level")->getComponent<NavMeshSurface>();
    surface->BuildNavMesh();
    EXPECT_EQ(world.buildCount(), 3);
    surface->BuildNavMesh();
    EXPECT_EQ(world.buildCount(), 3);
    EXPECT_EQ(world.reuseCount(), 1);
}

TEST_F(Navigation, ModifiersIgnoreOrBlockTheirColliders) {
    buildLevel(rt);
    // Without the wall in the mesh the way is straight across.
    rt.find("Level/Wall")->addComponent<NavMeshModifier>().ignoreFromBuild = true;
    NavMeshAgent& a = agent("Walker", {-5, 0, 0});
    frames(1);
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    frames(1);
    EXPECT_NEAR(a.remainingDistance(), 10, 0.05);
}

TEST_F(Navigation, SceneFilesGiveSurfaceModifierAndAgentFields) {
    registerPhysicsTypes(Registry::global());
    registerNavigationTypes(Registry::global());
    std::string error;
    auto file = SceneFile::parse(R"({"objects": [
      {"name": "Level", "components": [{"type": "NavMeshSurface", "fields": {
        "agentRadius": 0.4, "agentHeight": 1.8, "agentMaxClimb": 0.3, "agentMaxSlope": 40,
        "cellSize": 0.25, "cellHeight": 0.1, "collectChildrenOnly": true}}],
       "children": [
        {"name": "Floor", "transform": {"position": [0, -0.5, 0]}, "components": [
          {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Table", "transform": {"position": [5, 0.5, 5]}, "components": [
          {"type": "BoxCollider", "fields": {"size": [2, 1, 2]}},
          {"type": "NavMeshModifier", "fields": {"notWalkable": true, "ignoreFromBuild": false}}]}]},
      {"name": "Guard", "transform": {"position": [-5, 0, -5]}, "components": [
        {"type": "NavMeshAgent", "fields": {"speed": 5, "angularSpeed": 360, "acceleration": 20,
          "stoppingDistance": 2, "autoBraking": false, "isStopped": false}}]}
    ]})",
                                 "navigation.json", error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->build(rt, error)) << error;
    frames(1);
    auto* agent = rt.find("Guard")->getComponent<NavMeshAgent>();
    EXPECT_EQ(agent->speed, 5);
    EXPECT_EQ(agent->stoppingDistance, 2);
    EXPECT_FALSE(agent->autoBraking);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(rt.find("Level")->getComponent<NavMeshSurface>()->cellSize, 0.25f);
    // The table top is not floor: a destination on it is refused.
    EXPECT_TRUE(agent->SetDestination({5, 0, -5}));
    EXPECT_FALSE(agent->SetDestination({5, 1, 5}));
}

std::vector<Vector3> walkRun() {
    Runtime rt;
    buildLevel(rt);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = rt.createObject("Walker" + std::to_string(i));
        o.transform().setPosition({-6.0f + i, 0, -3.0f + 2 * i});
        agents.push_back(&o.addComponent<NavMeshAgent>());
    }
    rt.frame(kStep);
    for (int i = 0; i < 3; ++i)
        agents[i]->SetDestination({6.0f - i, 0, 4.0f - 3 * i});
    std::vector<Vector3> out;
    for (int f = 0; f < 300; ++f) {
        rt.frame(kStep);
        for (NavMeshAgent* a : agents)
            out.push_back(a->transform().position());
    }
    return out;
}

TEST_F(Navigation, PathsWithoutAnAgentGoRoundTheWallOrAsNearAsTheMeshGoes) {
    buildLevel(rt);
    // A pen closed on every side, off the way round the wall.
    for (auto [at, size] : {std::pair{Vector3{7, 1, 5}, Vector3{5, 2, 0.6f}},
                            std::pair{Vector3{7, 1, 9}, Vector3{5, 2, 0.6f}},
                            std::pair{Vector3{5, 1, 7}, Vector3{0.6f, 2, 5}},
                            std::pair{Vector3{9, 1, 7}, Vector3{0.6f, 2, 5}}}) {
        GameObject& wall = rt.createObject("Pen");
        wall.transform().setPosition(at);
        wall.addComponent<BoxCollider>().setSize(size);
    }
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(rt, {-5, 0, 0}, {5, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(distance(path.corners.front(), {-5, 0, 0}), 0, 0.1f);
    EXPECT_NEAR(distance(path.corners.back(), {5, 0, 0}), 0, 0.1f);
    float length = 0;
    bool roundTheEnd = false;
    for (std::size_t i = 0; i < path.corners.size(); ++i) {
        EXPECT_NEAR(path.corners[i].y, 0, 0.06f); // on the floor, not a cell above it
        roundTheEnd = roundTheEnd || std::fabs(path.corners[i].z) >= 6;
        if (i) length += distance(path.corners[i - 1], path.corners[i]);
    }
    EXPECT_TRUE(roundTheEnd);
    EXPECT_GT(length, 14);

    // Into the pen: as near as the mesh outside it goes.
    ASSERT_TRUE(NavMesh::calculatePath(rt, {-5, 0, 0}, {7, 0, 7}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_GT(distance(path.corners.back(), {7, 0, 7}), 1.5f);

    // Off the mesh at either end: no path.
    EXPECT_FALSE(NavMesh::calculatePath(rt, {-5, 0, 0}, {40, 0, 40}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(NavMesh::calculatePath(rt, {40, 0, 40}, {5, 0, 0}, path));
}

TEST(NavigationDeterminism, TheSameRunTwiceGivesTheSamePositions) {
    std::vector<Vector3> first = walkRun();
    EXPECT_EQ(first, walkRun());
}

TEST_F(Navigation, AnAgentOffTheMeshLogsOnceAndTheRestRuns) {
    buildLevel(rt);
    LogCapture log;
    NavMeshAgent& lost = agent("Lost", {50, 0, 50});
    NavMeshAgent& a = agent("Walker", {-5, 0, 0});
    frames(5);
    EXPECT_EQ(log.count("Lost (NavMeshAgent): (50, 0, 50) is not on a navigation mesh"), 1);
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination({5, 0, 0}));
    EXPECT_EQ(lost.transform().position(), (Vector3{50, 0, 50}));
    // A destination off the mesh is refused with a warning; the path in hand stays.
    ASSERT_TRUE(a.SetDestination({5, 0, 0}));
    EXPECT_FALSE(a.SetDestination({40, 0, 0}));
    EXPECT_TRUE(log.contains("Walker (NavMeshAgent): destination (40, 0, 0) is not on the "
                             "navigation mesh"));
    frames(400);
    EXPECT_NEAR(a.transform().position().x, 5, 0.05);
    // Moved onto the mesh, the lost agent finds its place.
    EXPECT_TRUE(lost.Warp({3, 0, 3}));
    EXPECT_TRUE(lost.isOnNavMesh());
    frames(1);
    EXPECT_EQ(log.count("is not on a navigation mesh"), 1);
}

/// Sends an agent somewhere as its object goes, as a guard's clock does when a level unloads.
class SendsOnDisable : public Component {
public:
    NavMeshAgent* agent = nullptr;
    void onDisable() override { agent->SetDestination({5, 0, 5}); }
};

TEST_F(Navigation, ADestinationSetOnTheWayOutIsNoFault) {
    buildLevel(rt);
    NavMeshAgent& a = agent("Guard", {-5, 0.3f, 2});
    GameObject& clock = rt.createObject("Clock", &a.transform());
    clock.addComponent<SendsOnDisable>().agent = &a;
    frames(2);
    LogCapture log;
    rt.destroy(a.gameObject());
    frames(2);
    EXPECT_FALSE(log.contains("Cannot set a destination"));
    // A live but switched-off agent is still told why it goes nowhere.
    NavMeshAgent& off = agent("Off", {-5, 0.3f, -2});
    frames(1);
    off.setEnabled(false);
    EXPECT_FALSE(off.SetDestination({5, 0, 5}));
    EXPECT_TRUE(log.contains("Cannot set a destination"));
}

/// Switches another object on as it goes (as game code may while a runtime tears down).
class SwitchOnWhenOff : public Component {
public:
    GameObject* target = nullptr;
    void onDisable() override {
        if (target) target->setActive(true);
    }
};

TEST(NavigationWorlds, AgentsEnabledDuringTeardownDoNotHauntTheNextRuntime) {
    for (int round = 0; round < 3; ++round) {
        Runtime rt; // each round's runtime takes the last one's place
        auto& switcher = rt.createObject("Switch").addComponent<SwitchOnWhenOff>();
        buildLevel(rt);
        GameObject& hidden = rt.createObject("Hidden");
        hidden.setActive(false);
        hidden.addComponent<NavMeshAgent>();
        switcher.target = &hidden;
        rt.frame(kStep);
        ASSERT_NE(NavigationWorld::find(rt), nullptr);
    }
}

} // namespace
