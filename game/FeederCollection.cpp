/*
 * Reports a pick-up to the current GamePlay, if there is one, and deactivates the collectable in
 * either case.
 */
#include "game/FeederCollection.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "game/GamePlay.h"

void FeederCollection::callingfromplayer() {
    if (GamePlay* g = GamePlay::instance.get().get()) g->FeederCollection();
    gameObject().setActive(false);
}

void FeederCollection::reflect(engine::ComponentBuilder<FeederCollection>& t) {
    CRINDLE_METHOD(t, callingfromplayer);
}
