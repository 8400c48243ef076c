/*
 * Writes each trigger entry to the error log: tag "Player" gives "outSidePlayer".
 */
#include "player/Player_Escapr.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

void Player_Escapr::onTriggerEnter(engine::GameObject& other) {
    engine::Log::error("outSide" + other.tag());
}

void Player_Escapr::reflect(engine::ComponentBuilder<Player_Escapr>&) {}
