// The guard as escape levels set it up, built in code for the guard's tests and benchmark: a
// navigation agent, an animator with the parameters the guard drives, a kinematic body (so its
// trigger meets exit zones), a solid box and a trigger sphere, and the Patrol with
// StartChaseDistance 8, LoseDistance 15, AttackRange 2 and ChaseSpeed 5.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "player/Patrol.h"

namespace test {

inline engine::AnimatorController guardAnimator() {
    using engine::ParameterType;
    engine::AnimatorController c;
    for (const char* name : {"Walk", "Run", "Idle", "Shoot"})
        c.parameters.push_back({name, ParameterType::Bool, 0});
    c.parameters.push_back({"OnHit", ParameterType::Trigger, 0});
    c.states.push_back({"Idle", nullptr, 1});
    c.states.push_back({"Death", nullptr, 1});
    return c;
}

inline Patrol& makeGuard(engine::Runtime& rt, engine::Vector3 at, engine::Transform* player,
                         bool withAgent = true, bool withBody = true) {
    engine::GameObject& g = rt.createObject("Guard");
    g.transform().setPosition(at);
    if (withAgent) g.addComponent<engine::NavMeshAgent>();
    g.addComponent<engine::Animator>().setController(guardAnimator());
    if (withBody) g.addComponent<engine::Rigidbody>().setIsKinematic(true);
    g.addComponent<engine::BoxCollider>().setSize({0.6f, 1.8f, 0.6f});
    auto& trigger = g.addComponent<engine::SphereCollider>();
    trigger.setIsTrigger(true);
    trigger.setRadius(0.8f);
    trigger.setCenter({0, 0.9f, 0});
    Patrol& guard = g.addComponent<Patrol>();
    guard.StartChaseDistance = 8;
    guard.LoseDistance = 15;
    guard.AttackRange = 2;
    guard.ChaseSpeed = 5;
    guard.player = player;
    return guard;
}

} // namespace test
