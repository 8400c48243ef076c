/*
 * Passes its index to the live LevelObject on activation; when there is none, the hint is skipped
 * without a log line.
 */
#include "game/HintUpdate.h"

#include "engine/registry/Registry.h"
#include "game/LevelObject.h"

void HintUpdate::onEnable() {
    if (LevelObject* driver = LevelObject::instance.get().get()) driver->hintUpdate(hintIndex);
}

void HintUpdate::reflect(engine::ComponentBuilder<HintUpdate>& t) {
    CRINDLE_FIELD(t, hintIndex);
}
