#include "player/PlayerTypes.h"

#include "engine/registry/Registry.h"

void registerPlayerTypes(engine::Registry& r) {
    // Movement and cameras.
    // The patrolling guard.
    // Picking up, holding and dropping.
    // Touch-drag care actions.
    // Scrolling water.
    (void)r;
}
