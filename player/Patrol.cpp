#include "player/Patrol.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "game/Store.h"

#include <cmath>
#include <string>

namespace {
// Set by an exit zone; while it is 1 no chase starts. Outlives the level and the run.
constexpr const char* kEscapeKey = "escape";
constexpr float kDegrees = 57.29577951f;
} // namespace

void Patrol::awake() {
    // The first guard keeps the slot until it is destroyed; then the next one created takes it.
    if (!ptrl.get()) ptrl = engine::Ref<Patrol>(this);
    // The guard's colliders must move as one kinematic body: as static colliders its trigger
    // meets neither the static exit zones (two static triggers never meet) nor the player it
    // walks into, and its box is built into the navigation mesh as an obstacle where it
    // stood. Added when the scene gives none, as the first-person player does for itself.
    if (!gameObject().getComponent<engine::Rigidbody>())
        gameObject().addComponent<engine::Rigidbody>().setIsKinematic(true);
}

void Patrol::start() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    Anim = gameObject().getComponent<engine::Animator>();
    if (engine::NavMeshAgent* a = agent.get()) {
        a->autoBraking = false;
        a->speed = 2.5f;
    } else {
        engine::Log::error(describe() + ": the guard has no NavMeshAgent on its object; it "
                                        "will not move (add one next to the Patrol)");
    }
}

float Patrol::stoppingDistance() const {
    engine::NavMeshAgent* a = agent.get();
    return a ? a->stoppingDistance : 0;
}

void Patrol::setBool(const char* parameter, bool value) {
    if (engine::Animator* a = Anim.get()) a->setBool(parameter, value);
}

void Patrol::walkLook() {
    setBool("Walk", true);
    setBool("Run", false);
}

void Patrol::Chase() {
    setBool("Walk", false);
    setBool("Run", true);
}

// Stepped with the physics, so the guard stands still whenever game time does.
void Patrol::fixedUpdate() {
    engine::Transform* target = player.get();
    if (isDead || !target) return;
    const float d = (transform().position() - target->position()).length();
    engine::NavMeshAgent* a = agent.get();

    switch (AIState) {
    case State::Chase:
        if (d > LoseDistance) {
            if (a) a->stoppingDistance = 0;
            AIState = State::Run;
            engine::Log::error("to stop");
            isChasing = false;
            walkLook();
        } else if (d < stoppingDistance()) {
            AIState = State::Attack;
            setBool("Shoot", true);
            setBool("Run", false);
            engine::Log::info("Heyyyyyaaaahhhhhhh");
            engine::Log::error("inchase to attack");
        }
        break;
    case State::Run:
        if (d < StartChaseDistance && gameStore().getInt(kEscapeKey) != 1) {
            AIState = State::Chase;
            if (a) {
                a->stoppingDistance = AttackRange;
                a->speed = ChaseSpeed;
            }
            engine::Log::error("to chase");
            isChasing = true;
        }
        break;
    case State::Idle:
        AIState = State::Run;
        engine::Log::error("run");
        isChasing = false;
        break;
    case State::Attack:
        if (d < AttackRange) {
            engine::Log::error("inattack");
        } else if (d > AttackRange + 1) {
            engine::Log::error("in chase attack");
            AIState = State::Chase;
            setBool("Shoot", false);
            setBool("Run", true);
            Chase();
        }
        break;
    case State::walk:
    case State::Die:
    case State::Retrieve:
        break;
    }

    // Far enough away once: the next exit-free chase may start. Written only when it changes,
    // since this runs in every physics step the player is far.
    auto& store = gameStore();
    if (d > LoseDistance && (store.getInt(kEscapeKey) != 0 || !store.hasKey(kEscapeKey)))
        store.setInt(kEscapeKey, 0);

    FindState();
    // Caught: the guard holds still under its cut scene whatever state it is in.
    if (caught_ && a) a->speed = 0;
}

void Patrol::FindState() {
    engine::NavMeshAgent* a = agent.get();
    switch (AIState) {
    case State::Retrieve:
        Retrieve();
        break;
    case State::Chase:
        if (a && player) a->SetDestination(player->position());
        Chase();
        break;
    case State::Run:
        if (a && !a->pathPending() && a->remainingDistance() < 0.5f) {
            a->speed = 2;
            walkLook();
        }
        break;
    default:
        break;
    }
}

void Patrol::Retrieve() {
    gotoNextPoint();
}

void Patrol::gotoNextPoint() {
    const int count = static_cast<int>(points.size());
    if (count == 0) return;
    if (reportedEmptyPoint_.size() != points.size())
        reportedEmptyPoint_.assign(points.size(), false);
    // A start index beyond the list (scene data) counts round it instead of reading past it.
    destPoint = ((destPoint % count) + count) % count;
    // An empty entry is passed over (once reported), so the route goes on with the rest.
    for (int tries = 0; tries < count; ++tries) {
        const int index = destPoint;
        destPoint = (destPoint + 1) % count;
        if (engine::Transform* point = points[index].get()) {
            if (engine::NavMeshAgent* a = agent.get()) a->SetDestination(point->position());
            return;
        }
        if (!reportedEmptyPoint_[index]) {
            engine::Log::error(describe() + ": patrol point " + std::to_string(index) +
                               " of points is empty; the guard goes on to the next one (set it "
                               "in the scene or take it out of the list)");
            reportedEmptyPoint_[index] = true;
        }
    }
}

void Patrol::stop_chasing() {
    if (engine::NavMeshAgent* a = agent.get()) a->stoppingDistance = 0;
    walkLook();
}

void Patrol::OnHit() {
    if (engine::Animator* a = Anim.get()) a->setTrigger("OnHit");
    health -= 100;
    if (health > 0) return;
    isDead = true;
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (engine::Animator* a = Anim.get()) a->play("Death");
    engine::Runtime& rt = gameObject().runtime();
    engine::GameObject* sound = rt.find("DeathSound");
    engine::AudioSource* source = sound ? sound->getComponent<engine::AudioSource>() : nullptr;
    if (source)
        source->play();
    else
        engine::Log::error(describe() + ": no active object \"DeathSound\" with an AudioSource; "
                                        "the guard dies without its sound");
    engine::Log::error("hideeee");
    // The body stays for the death pose; the guard's behaviour ends now.
    rt.destroy(gameObject(), 5);
    rt.destroy(*this);
}

void Patrol::RangeAttacks() {
    engine::Transform* target = player.get();
    if (!target) return;
    // About the vertical only: the guard stays upright when the player stands higher or lower.
    engine::Vector3 to = target->position() - transform().position();
    if (to.x == 0 && to.z == 0) return;
    transform().setRotation(engine::Quaternion::euler(0, std::atan2(to.x, to.z) * kDegrees, 0));
}

void Patrol::MeleeAttacks() {}

void Patrol::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Exit"))
        reachedExit();
    else if (other.compareTag("Player"))
        caughtPlayer(other);
}

void Patrol::reachedExit() {
    if (engine::NavMeshAgent* a = agent.get()) a->stoppingDistance = 0;
    AIState = State::Run;
    engine::Log::error("to stop");
    gameStore().setInt(kEscapeKey, 1);
    setBool("Idle", true);
    setBool("Run", false);
    startRoutine(afterExit());
}

// One frame: the idle pose shows for a frame before the guard walks on.
engine::Routine Patrol::afterExit() {
    co_await engine::NextFrame{};
    engine::Log::error("to stop");
    isChasing = false;
    setBool("Walk", true);
    setBool("Idle", false);
    FindState();
}

void Patrol::caughtPlayer(engine::GameObject& other) {
    engine::Log::error("tag " + other.tag());
    caught_ = true;
    if (engine::NavMeshAgent* a = agent.get()) a->speed = 0;
    setBool("Idle", true);
    setBool("Run", false);
    for (auto& control : controls)
        if (engine::GameObject* c = control.get()) c->setActive(false);
    if (engine::GameObject* cut = neighbour_cutScene.get()) {
        cut->transform().setPosition(transform().position());
    } else {
        engine::Log::error(describe() + ": neighbour_cutScene is not set; the catch shows no "
                                        "cut scene");
    }
    if (engine::GameObject* cam = npc_cam.get()) cam->setActive(false);
    if (engine::GameObject* cut = neighbour_cutScene.get()) cut->setActive(true);
    startRoutine(afterCatch());
}

// Game time: a paused game holds the cut scene on screen.
engine::Routine Patrol::afterCatch() {
    co_await engine::WaitSeconds{3};
    if (engine::GameObject* cut = neighbour_cutScene.get()) cut->setActive(false);
    isFailed = true;
    engine::Log::error(std::string("failed value") + (isFailed ? "True" : "False"));
    engine::Runtime& rt = gameObject().runtime();
    rt.destroy(*this);
    rt.destroy(gameObject());
}

void Patrol::onCollisionEnter(engine::GameObject& other) {
    if (other.compareTag("Head") || other.compareTag("Leg")) engine::Log::error("collideee");
}

void Patrol::reflect(engine::ComponentBuilder<Patrol>& t) {
    CRINDLE_FIELD(t, points);
    CRINDLE_FIELD(t, destPoint);
    CRINDLE_FIELD(t, StartChaseDistance);
    CRINDLE_FIELD(t, LoseDistance);
    CRINDLE_FIELD(t, AttackRange);
    CRINDLE_FIELD(t, health);
    CRINDLE_FIELD(t, ChaseSpeed);
    CRINDLE_FIELD(t, neighbour_cutScene);
    CRINDLE_FIELD(t, npc_cam);
    CRINDLE_FIELD(t, controls);
    CRINDLE_FIELD(t, player);
    CRINDLE_FIELD(t, AIState);
    // Shown to scenario files, never set by scene data.
    t.readable("isDead", &Patrol::dead);
    CRINDLE_METHOD(t, FindState);
    CRINDLE_METHOD(t, Chase);
    CRINDLE_METHOD(t, Retrieve);
    CRINDLE_METHOD(t, stop_chasing);
    CRINDLE_METHOD(t, OnHit);
    CRINDLE_METHOD(t, RangeAttacks);
    CRINDLE_METHOD(t, MeleeAttacks);
}
