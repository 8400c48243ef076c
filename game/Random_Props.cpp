/*
 * Draws a child index on each activation and switches that child on, or logs an error and changes
 * nothing when no child has that index.
 */
#include "game/Random_Props.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/random/Random.h"
#include "engine/registry/Registry.h"

#include <string>

// Other children are left as they are: a later activation may leave two switched on.
void Random_Props::onEnable() {
    int pick = engine::Random::range(0, maxExclusive);
    engine::Transform& self = transform();
    // The bound is set apart from the child count: with 3 children, a pick of 0 to 2 works and a
    // pick of 3 ends in the error.
    if (pick < 0 || pick >= self.childCount()) {
        engine::Log::error(describe() + ": picked child " + std::to_string(pick) + " of " +
                           std::to_string(self.childCount()) +
                           " children; no prop is switched on (maxExclusive is " +
                           std::to_string(maxExclusive) + ", at most the number of children)");
        return;
    }
    self.child(pick)->gameObject().setActive(true);
}

void Random_Props::reflect(engine::ComponentBuilder<Random_Props>& t) {
    CRINDLE_FIELD(t, maxExclusive);
}
