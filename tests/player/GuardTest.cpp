// The patrolling guard on a real navigation mesh: the chase distances, an exit zone and the
// stored "escape", the catch and its cut scene, a fatal hit, standing still at time scale 0,
// the patrol points, a chase round a wall, and bad data (an agent off the mesh, empty patrol
// points, no agent) that logs one line while the rest goes on.
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "player/NPC_enabling.h"
#include "player/Patrol.h"
#include "player/Player_Escapr.h"
#include "tests/player/GuardSetUp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using State = Patrol::State;

namespace {

constexpr double kStep = 0.02; // one frame is one fixed step

/// A 40 x 40 floor whose top is at y = 0 (a navigation surface), optionally a wall across the
/// middle from z = -6 to z = 6, the guard (GuardSetUp.h) and the player's transform.
class Guard : public ::testing::Test {
protected:
    void build(Vector3 guardAt = {-10, 0, 0}, bool wall = false, bool withAgent = true,
               bool withBody = true) {
        GameObject& level = rt.createObject("Level");
        level.addComponent<NavMeshSurface>();
        GameObject& floor = rt.createObject("Floor", &level.transform());
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().setSize({40, 1, 40});
        if (wall) {
            GameObject& w = rt.createObject("Wall", &level.transform());
            w.transform().setPosition({0, 1, 0});
            w.addComponent<BoxCollider>().setSize({1, 2, 12});
        }
        playerObject = &rt.createObject("Player");
        playerObject->setTag("Player");
        player = &playerObject->transform();

        guard = &test::makeGuard(rt, guardAt, player, withAgent, withBody);
        agent = guard->gameObject().getComponent<NavMeshAgent>();
        anim = guard->gameObject().getComponent<Animator>();
        frames(1); // start, and Idle -> Run
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kStep);
    }
    Vector3 guardAt() const { return guard->transform().position(); }
    /// The player `d` units from the guard along +x, as the next physics step will measure it
    /// (the guard thinks before its agent moves it).
    void playerAt(float d) { player->setPosition(guardAt() + Vector3{d, 0, 0}); }
    int escape() { return rt.prefs().getInt("escape"); }
    /// An exit zone across the floor at x = -7, between the guard's start and the player's.
    void exitZone() {
        GameObject& exit = rt.createObject("Exit");
        exit.setTag("Exit");
        exit.transform().setPosition({-7, 1, 0});
        auto& zone = exit.addComponent<BoxCollider>();
        zone.setIsTrigger(true);
        zone.setSize({1, 2, 10});
    }

    Runtime rt;
    LogCapture log;
    GameObject* playerObject = nullptr;
    Transform* player = nullptr;
    Patrol* guard = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;
};

TEST_F(Guard, DistancesMoveItBetweenWatchChaseAndAttack) {
    build();
    EXPECT_EQ(guard->AIState, State::Run);
    EXPECT_TRUE(log.hasLine("run"));
    EXPECT_FALSE(agent->autoBraking);
    struct Row {
        float distance;
        State state;
        const char* line; // logged in that step; empty for none
    };
    // In this order: each row starts where the one above left the guard.
    const std::vector<Row> table = {
        {9, State::Run, ""},
        {7.9f, State::Chase, "to chase"},
        {1.9f, State::Attack, "inchase to attack"},
        {2.5f, State::Attack, ""},
        {3.1f, State::Chase, "in chase attack"},
        {14.9f, State::Chase, ""},
        {15.1f, State::Run, "to stop"},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.distance);
        log.clear();
        if (row.distance > 15) {
            EXPECT_FALSE(rt.prefs().hasKey("escape"));
        }
        playerAt(row.distance);
        frames(1);
        EXPECT_EQ(guard->AIState, row.state);
        if (*row.line) {
            EXPECT_TRUE(log.hasLine(row.line));
        }
        switch (row.state) {
        case State::Chase:
            EXPECT_FLOAT_EQ(agent->speed, 5);
            EXPECT_FLOAT_EQ(agent->stoppingDistance, 2);
            EXPECT_TRUE(Patrol::isChasing);
            EXPECT_TRUE(anim->getBool("Run"));
            EXPECT_FALSE(anim->getBool("Walk"));
            EXPECT_FALSE(anim->getBool("Shoot"));
            break;
        case State::Attack:
            EXPECT_TRUE(anim->getBool("Shoot"));
            EXPECT_FALSE(anim->getBool("Run"));
            break;
        default:
            EXPECT_FALSE(Patrol::isChasing);
            break;
        }
    }
    // The end of the chase: the walk look, no stopping distance, and "escape" stored as 0.
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_FALSE(anim->getBool("Run"));
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0);
    EXPECT_TRUE(rt.prefs().hasKey("escape"));
    EXPECT_EQ(escape(), 0);
}

TEST_F(Guard, ChasesAtChaseSpeedAndStopsAttackRangeShort) {
    build();
    player->setPosition({-3, 0, 0});
    frames(1);
    ASSERT_EQ(guard->AIState, State::Chase);
    frames(50);
    // Up to speed within a second (acceleration 8): about 5 units a second by the end.
    EXPECT_NEAR(agent->velocity().length(), 5, 0.05);
    frames(100);
    EXPECT_NEAR((guardAt() - player->position()).length(), 2, 0.1);
    EXPECT_TRUE(agent->velocity() == Vector3{});
}

TEST_F(Guard, ChasesRoundAWallNotThroughIt) {
    build({-5, 0, 0}, true);
    player->setPosition({2, 0, 0}); // 7 away as the crow flies, behind the wall
    frames(2);
    ASSERT_EQ(guard->AIState, State::Chase);
    EXPECT_GT(agent->remainingDistance(), 12); // round an end of the 12-unit wall
    float walked = 0;
    Vector3 last = guardAt();
    for (int i = 0; i < 300; ++i) {
        frames(1);
        Vector3 p = guardAt();
        walked += (p - last).length();
        last = p;
        // Never inside the wall's footprint (x within 0.5 of 0, z within 6).
        EXPECT_FALSE(std::abs(p.x) < 0.5f && std::abs(p.z) < 6) << p.x << ", " << p.z;
    }
    // It stops AttackRange short along its path, beside the player.
    EXPECT_NEAR((guardAt() - player->position()).length(), 2, 0.1);
    EXPECT_GT(walked, 9);
    EXPECT_GT(guardAt().x, 0.5f); // came out on the player's side
}

TEST_F(Guard, AnExitEndsTheChaseUntilThePlayerHasBeenFarAway) {
    build();
    exitZone();
    player->setPosition({-3, 0, 0});
    frames(1);
    ASSERT_EQ(guard->AIState, State::Chase);
    int guardSteps = 0;
    while (escape() != 1 && guardSteps++ < 100)
        frames(1);
    ASSERT_EQ(escape(), 1);
    EXPECT_EQ(guard->AIState, State::Run);
    EXPECT_TRUE(anim->getBool("Idle"));
    EXPECT_FALSE(anim->getBool("Run"));
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0);
    EXPECT_TRUE(Patrol::isChasing); // until the frame after
    frames(1);
    EXPECT_FALSE(Patrol::isChasing);
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_FALSE(anim->getBool("Idle"));
    // Logged on entry and again a frame later (the body and the trigger each meet the zone).
    EXPECT_GE(log.count("to stop"), 2);

    // A player 5 away starts nothing while "escape" is 1.
    for (int i = 0; i < 50; ++i) {
        playerAt(5);
        frames(1);
        EXPECT_EQ(guard->AIState, State::Run);
    }
    // Once far away, "escape" is 0 again and the next approach is chased.
    playerAt(15.5f);
    frames(1);
    EXPECT_EQ(escape(), 0);
    playerAt(5);
    frames(1);
    EXPECT_EQ(guard->AIState, State::Chase);
}

// A guard set up with only its agent, animator, box and trigger makes its own kinematic body:
// without one its colliders are static, and its trigger never meets a static exit zone.
TEST_F(Guard, WithoutABodyOfItsOwnItMakesOneAndMeetsExitZones) {
    build({-10, 0, 0}, false, true, false);
    auto* body = guard->gameObject().getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic());
    exitZone();
    player->setPosition({-3, 0, 0});
    for (int i = 0; i < 100 && escape() != 1; ++i)
        frames(1);
    EXPECT_EQ(escape(), 1);
    EXPECT_EQ(guard->AIState, State::Run);
}

class Caught : public Guard {
protected:
    void SetUp() override {
        build();
        for (const char* name : {"Stick", "RunButton"})
            controls.push_back(&rt.createObject(name));
        cutScene = &rt.createObject("CaughtCutScene");
        cutScene->setActive(false);
        cam = &rt.createObject("NpcCam", &guard->transform());
        guard->controls = {controls[0], controls[1]};
        guard->neighbour_cutScene = cutScene;
        guard->npc_cam = cam;
        // The player as the first-person controller makes it: a capsule on a kinematic body.
        playerObject->addComponent<Rigidbody>().setIsKinematic(true);
        auto& capsule = playerObject->addComponent<CapsuleCollider>();
        capsule.setHeight(1.8f);
        capsule.setCenter({0, 0.9f, 0});
        // Chase, then attack: the player keeps just inside the attack range while the guard
        // walks on to its last destination and stops there.
        playerAt(5);
        frames(1);
        for (int i = 0; i < 60; ++i) {
            playerAt(1.9f);
            frames(1);
        }
        ASSERT_EQ(guard->AIState, State::Attack);
        ASSERT_TRUE(agent->velocity() == Vector3{});
    }
    std::vector<GameObject*> controls;
    GameObject* cutScene = nullptr;
    GameObject* cam = nullptr;
};

TEST_F(Caught, TouchingThePlayerPlaysTheCutSceneThenTheGuardGoes) {
    Vector3 at = guardAt();
    playerAt(0.5f); // into the guard's trigger
    frames(1);
    EXPECT_TRUE(log.hasLine("tag Player"));
    for (GameObject* c : controls)
        EXPECT_FALSE(c->activeSelf());
    EXPECT_TRUE(cutScene->activeInHierarchy());
    EXPECT_FALSE(cam->activeSelf());
    EXPECT_NEAR((cutScene->transform().position() - at).length(), 0, 0.15);
    EXPECT_FLOAT_EQ(agent->speed, 0);
    EXPECT_TRUE(anim->getBool("Idle"));
    EXPECT_FALSE(anim->getBool("Run"));

    // The player walks off: the guard chases again at speed 0, standing under its cut scene.
    Vector3 caughtAt = guardAt();
    playerAt(4);
    frames(100); // 2 s
    EXPECT_EQ(guard->AIState, State::Chase);
    EXPECT_NEAR((guardAt() - caughtAt).length(), 0, 1e-3);
    EXPECT_TRUE(cutScene->activeSelf());
    EXPECT_FALSE(Patrol::isFailed);
    frames(45); // 2.9 s
    EXPECT_TRUE(cutScene->activeSelf());
    EXPECT_TRUE(rt.find("Guard"));
    frames(6); // past 3 s
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(Patrol::isFailed);
    EXPECT_TRUE(log.hasLine("failed valueTrue"));
    EXPECT_EQ(rt.find("Guard"), nullptr);
    EXPECT_FALSE(Patrol::ptrl.get());
}

TEST_F(Caught, TimeScaleZeroHoldsTheGuardAndItsCutScene) {
    playerAt(0.5f);
    frames(1);
    ASSERT_TRUE(cutScene->activeSelf());
    Time::setTimeScale(0);
    Vector3 at = guardAt();
    playerAt(6);
    frames(500); // 10 s of real time
    EXPECT_TRUE(cutScene->activeSelf());
    EXPECT_FALSE(Patrol::isFailed);
    EXPECT_NEAR((guardAt() - at).length(), 0, 1e-5);
    EXPECT_EQ(guard->AIState, State::Attack); // not one step thought
    Time::setTimeScale(1);
    frames(151);
    EXPECT_TRUE(Patrol::isFailed);
    EXPECT_EQ(rt.find("Guard"), nullptr);
}

TEST_F(Guard, TimeScaleZeroHoldsAChase) {
    build();
    playerAt(6);
    frames(10);
    ASSERT_EQ(guard->AIState, State::Chase);
    Time::setTimeScale(0);
    Vector3 at = guardAt();
    frames(100);
    EXPECT_EQ(guardAt(), at);
}

TEST_F(Guard, AFatalHitPlaysDeathAndRemovesTheGuard) {
    build();
    GameObject& sound = rt.createObject("DeathSound");
    auto& source = sound.addComponent<AudioSource>();
    source.setPlayOnAwake(false);
    source.setClip(std::make_shared<AudioClip>());
    guard->health = 200;
    guard->OnHit();
    EXPECT_EQ(guard->health, 100);
    float onHit = 0;
    EXPECT_TRUE(anim->parameterValue("OnHit", onHit));
    EXPECT_EQ(onHit, 1); // the trigger is set
    EXPECT_FALSE(guard->isDead);
    frames(1);
    ASSERT_TRUE(rt.find("Guard")->getComponent<Patrol>());

    guard->OnHit();
    EXPECT_TRUE(guard->isDead);
    EXPECT_LE(guard->health, 0);
    EXPECT_FALSE(guard->gameObject().getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(anim->currentStateName(), "Death");
    EXPECT_EQ(source.plays().size(), 1u);
    EXPECT_TRUE(log.hasLine("hideeee"));
    frames(1);
    GameObject* body = rt.find("Guard");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->getComponent<Patrol>(), nullptr); // the behaviour goes at once
    frames(240);                                      // 4.8 s in all
    EXPECT_TRUE(rt.find("Guard"));
    frames(12);
    EXPECT_EQ(rt.find("Guard"), nullptr);
}

TEST_F(Guard, RetrieveCyclesThePatrolPoints) {
    build();
    std::vector<Vector3> at = {{-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    for (Vector3 p : at) {
        GameObject& point = rt.createObject("Point");
        point.transform().setPosition(p);
        guard->points.push_back(&point.transform());
    }
    for (int i : {0, 1, 2, 0, 1}) {
        guard->Retrieve();
        EXPECT_NEAR((agent->destination() - at[i]).length(), 0, 0.15) << i;
    }
    EXPECT_EQ(guard->destPoint, 2);
    // As a state the guard moves on to the next point in every physics step.
    guard->AIState = State::Retrieve;
    frames(1);
    EXPECT_NEAR((agent->destination() - at[2]).length(), 0, 0.15);
    EXPECT_EQ(guard->destPoint, 0);
}

TEST_F(Guard, EmptyPatrolPointsAreReportedOnceAndPassedOver) {
    build();
    std::vector<Vector3> at = {{-5, 0, 5}, {}, {5, 0, -5}};
    for (int i = 0; i < 3; ++i) {
        if (i == 1) {
            guard->points.emplace_back();
            continue;
        }
        GameObject& point = rt.createObject("Point");
        point.transform().setPosition(at[i]);
        guard->points.push_back(&point.transform());
    }
    guard->destPoint = 7;        // past the end of the list: counted round it
    for (int i : {2, 0, 2, 0}) { // 7 is entry 1, which is empty
        guard->Retrieve();
        EXPECT_NEAR((agent->destination() - at[i]).length(), 0, 0.15) << i;
    }
    EXPECT_EQ(log.count("patrol point 1 of points is empty"), 1);
    // Nothing but empty entries, or no points at all: nothing to go to.
    guard->points = {Ref<Transform>(), Ref<Transform>()};
    guard->Retrieve();
    guard->points.clear();
    guard->Retrieve();
}

TEST_F(Guard, AnAgentOffTheMeshSaysSoOnceAndTheGuardStillThinks) {
    build({60, 0, 60});
    player->setPosition({61.5f, 0, 60});
    frames(100);
    EXPECT_EQ(log.count("is not on a navigation mesh"), 1);
    EXPECT_EQ(guard->AIState, State::Attack); // it cannot move, but it sees the player at 2
}

TEST_F(Guard, WithoutAnAgentItSaysSoAndStillThinks) {
    build({-10, 0, 0}, false, false);
    EXPECT_EQ(log.count("the guard has no NavMeshAgent"), 1);
    playerAt(5);
    frames(10);
    EXPECT_EQ(guard->AIState, State::Chase);
    EXPECT_EQ(log.count("the guard has no NavMeshAgent"), 1);
}

TEST_F(Guard, WithoutAPlayerOrDeadItDoesNothing) {
    build();
    guard->player = nullptr;
    guard->AIState = State::Idle;
    frames(5);
    EXPECT_EQ(guard->AIState, State::Idle);
    guard->player = player;
    guard->isDead = true;
    frames(5);
    EXPECT_EQ(guard->AIState, State::Idle);
}

TEST_F(Guard, TheFirstGuardHoldsTheSlotUntilItGoes) {
    build();
    EXPECT_EQ(Patrol::ptrl.get().get(), guard);
    GameObject& second = rt.createObject("Second");
    Patrol& other = second.addComponent<Patrol>();
    EXPECT_EQ(Patrol::ptrl.get().get(), guard);
    rt.destroy(guard->gameObject());
    frames(1);
    EXPECT_FALSE(Patrol::ptrl.get());
    Patrol& third = rt.createObject("Third").addComponent<Patrol>();
    EXPECT_EQ(Patrol::ptrl.get().get(), &third);
    (void)other;
}

TEST_F(Guard, OperationsTheSceneMayBind) {
    build();
    player->setPosition(guardAt() + Vector3{3, 0, 3});
    guard->RangeAttacks();
    EXPECT_NEAR(guard->transform().eulerAngles().y, 45, 0.01);
    guard->Chase();
    EXPECT_TRUE(anim->getBool("Run"));
    EXPECT_FALSE(anim->getBool("Walk"));
    agent->stoppingDistance = 2;
    guard->stop_chasing();
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0);
    EXPECT_TRUE(anim->getBool("Walk"));
    EXPECT_FALSE(anim->getBool("Run"));
    // Only a head or a leg is reported.
    GameObject& head = rt.createObject("Head");
    head.setTag("Head");
    rt.sendCollisionEnter(guard->gameObject(), head);
    rt.sendCollisionEnter(guard->gameObject(), *rt.find("Level"));
    frames(1);
    EXPECT_EQ(log.count("collideee"), 1);
}

TEST_F(Guard, TheIntroBringsTheGuardInAndTheDiagnosticZoneLogs) {
    build();
    guard->gameObject().setActive(false);
    GameObject& intro = rt.createObject("Intro");
    intro.addComponent<NPC_enabling>().npc_char = &guard->gameObject();
    GameObject& zone = rt.createObject("Outside");
    zone.addComponent<Player_Escapr>();
    rt.sendTriggerEnter(zone, *playerObject);
    frames(1);
    EXPECT_TRUE(log.hasLine("outSidePlayer"));
    EXPECT_FALSE(guard->gameObject().activeSelf());
    intro.setActive(false);
    EXPECT_TRUE(guard->gameObject().activeSelf());
}

} // namespace
