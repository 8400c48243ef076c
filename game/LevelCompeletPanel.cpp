/*
 * Reports completion to the live GamePlay on activation, and does nothing when there is none.
 */
#include "game/LevelCompeletPanel.h"

#include "game/GamePlay.h"

void LevelCompeletPanel::onEnable() {
    if (GamePlay* game = GamePlay::instance.get().get()) game->LevelComplete();
}
