/*
 * Starts a routine on activation that waits on game time and then deactivates the object it
 * belongs to.
 */
#include "game/Disable_Obj.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void Disable_Obj::onEnable() {
    startRoutine(hideLater());
}

engine::Routine Disable_Obj::hideLater() {
    co_await engine::WaitSeconds{wait};
    gameObject().setActive(false);
}

void Disable_Obj::reflect(engine::ComponentBuilder<Disable_Obj>& t) {
    CRINDLE_FIELD(t, wait);
}
