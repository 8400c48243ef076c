/*
 * Fires the same event list on two occasions: when the component is disabled, and on a direct
 * call.
 */
#include "game/onDisableObject.h"

#include "engine/registry/Registry.h"

void onDisableObject::CallOtherFunctions() {
    OtherFunctions.invoke();
}

void onDisableObject::onDisable() {
    OtherFunctions.invoke();
}

void onDisableObject::reflect(engine::ComponentBuilder<onDisableObject>& t) {
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, CallOtherFunctions);
}
