/*
 * Each time the component is enabled, a routine waits the set number of seconds and then switches
 * its own object off.
 */
#include "game/disable_an_object.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void disable_an_object::onEnable() {
    startRoutine(hideLater());
}

engine::Routine disable_an_object::hideLater() {
    co_await engine::WaitSeconds{wait};
    gameObject().setActive(false);
}

void disable_an_object::reflect(engine::ComponentBuilder<disable_an_object>& t) {
    CRINDLE_FIELD(t, wait);
}
