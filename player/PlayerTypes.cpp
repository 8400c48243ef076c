#include "player/PlayerTypes.h"

#include "engine/registry/Registry.h"
#include "player/NPC_enabling.h"
#include "player/Patrol.h"
#include "player/Player_Escapr.h"

void registerPlayerTypes(engine::Registry& r) {
    // Movement and cameras.
    // The patrolling guard.
    r.enumeration<Patrol::State>("Patrol.State", {{"Idle", Patrol::State::Idle},
                                                  {"walk", Patrol::State::walk},
                                                  {"Run", Patrol::State::Run},
                                                  {"Attack", Patrol::State::Attack},
                                                  {"Die", Patrol::State::Die},
                                                  {"Chase", Patrol::State::Chase},
                                                  {"Retrieve", Patrol::State::Retrieve}});
    CRINDLE_COMPONENT(r, Patrol);
    CRINDLE_COMPONENT(r, NPC_enabling);
    CRINDLE_COMPONENT(r, Player_Escapr);
    // Picking up, holding and dropping.
    // Touch-drag care actions.
    // Scrolling water.
    (void)r;
}
