/*
 * Registers the record's two references with the engine's registry through its builder.
 */
#include "game/levelSpown.h"

#include "engine/registry/Registry.h"

void levelSpown::reflect(engine::RecordBuilder<levelSpown>& t) {
    CRINDLE_FIELD(t, Levelobject);
    CRINDLE_FIELD(t, levelSpownPosition);
}
