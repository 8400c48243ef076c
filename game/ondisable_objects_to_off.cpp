/*
 * Applies two lists of objects and then fires an event list when the component is disabled; a
 * direct call fires the events alone.
 */
#include "game/ondisable_objects_to_off.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void ondisable_objects_to_off::CallOtherFunctions() {
    OtherFunctions.invoke();
}

void ondisable_objects_to_off::onDisable() {
    for (auto& o : objects_to_on)
        if (engine::GameObject* object = o.get()) object->setActive(true);
    // Runs second, so an object named in both lists ends up off.
    for (auto& o : objects_to_off)
        if (engine::GameObject* object = o.get()) object->setActive(false);
    OtherFunctions.invoke();
}

void ondisable_objects_to_off::reflect(engine::ComponentBuilder<ondisable_objects_to_off>& t) {
    CRINDLE_FIELD(t, objects_to_on);
    CRINDLE_FIELD(t, objects_to_off);
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, CallOtherFunctions);
}
