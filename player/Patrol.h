// The escape levels' guard: a state machine stepped in every physics step that walks its
// navigation agent, chases the player when near, strikes an attack pose at close range, gives
// up at an "Exit" zone or at a distance, and plays the caught cut scene when it touches the
// player.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"

#include <cstdint>
#include <vector>

namespace engine {
class Animator;
class NavMeshAgent;
} // namespace engine

class Patrol : public engine::Component {
public:
    enum class State : std::int32_t {
        Idle = 0,     // left at the first physics step
        walk = 1,     // no behaviour of its own
        Run = 2,      // on watch: walks to its destination, chases when the player comes near
        Attack = 3,   // attack pose at close range
        Die = 4,      // no behaviour of its own
        Chase = 5,    // runs after the player
        Retrieve = 6, // heads for the next patrol point, every step
    };

    /// The first guard created; later ones do not replace it while it lives.
    static inline engine::RunStatic<engine::Ref<Patrol>> ptrl;
    static inline engine::RunStatic<bool> isChasing{false};
    /// A guard has caught the player and its cut scene is over. Never reset by a guard.
    static inline engine::RunStatic<bool> isFailed{false};

    std::vector<engine::Ref<engine::Transform>> points;
    int destPoint = 0; // index of the next patrol point
    // World units.
    float StartChaseDistance = 0; // a chase starts below this distance
    float LoseDistance = 0;       // a chase ends above this distance
    float AttackRange = 0;        // stopping distance while chasing, and the attack range
    int health = 100;
    float ChaseSpeed = 5;               // units per second
    engine::Ref<engine::Animator> Anim; // fetched at start; not set from the scene
    engine::Ref<engine::GameObject> neighbour_cutScene;
    engine::Ref<engine::GameObject> npc_cam;
    std::vector<engine::Ref<engine::GameObject>> controls;
    engine::Ref<engine::Transform> player;
    State AIState = State::Idle;
    bool isDead = false; // set by a fatal hit; not set from the scene

    /// Applies the current state to the agent and the animator.
    void FindState();
    /// The chase look.
    void Chase();
    /// Sends the agent to the next patrol point.
    void Retrieve();
    void stop_chasing();
    /// A hit of 100; the default health makes the first one fatal.
    void OnHit();
    /// Turns the guard to face the player.
    void RangeAttacks();
    void MeleeAttacks();

    bool dead() const { return isDead; }

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::GameObject& other) override;
    void onCollisionEnter(engine::GameObject& other) override;

    static void reflect(engine::ComponentBuilder<Patrol>& t);

private:
    void gotoNextPoint();
    void walkLook();
    void setBool(const char* parameter, bool value);
    void reachedExit();
    void caughtPlayer(engine::GameObject& other);
    engine::Routine afterExit();
    engine::Routine afterCatch();
    float stoppingDistance() const;

    engine::Ref<engine::NavMeshAgent> agent;
    std::vector<bool> reportedEmptyPoint_; // one error per empty patrol point
    bool caught_ = false;                  // the catch's cut scene is playing
};
