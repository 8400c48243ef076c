/*
 * Applies one on or off state to the whole list at each activation and deactivation, passing over
 * empty references.
 */
#include "game/OnEnableDisable.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void OnEnableDisable::setAll(bool active) {
    for (auto& o : Objects)
        if (engine::GameObject* object = o.get()) object->setActive(active);
}

void OnEnableDisable::onEnable() {
    // The flags are tested in turn, not as alternatives: with both set the objects go on and then
    // off, so verisa has the last word.
    if (isActiveOnEnabele) setAll(true);
    if (verisa) setAll(false);
}

void OnEnableDisable::onDisable() {
    if (isDisactiveOnDisable) setAll(false);
    if (verisa) setAll(true);
}

void OnEnableDisable::reflect(engine::ComponentBuilder<OnEnableDisable>& t) {
    CRINDLE_FIELD(t, Objects);
    CRINDLE_FIELD(t, isActiveOnEnabele);
    CRINDLE_FIELD(t, isDisactiveOnDisable);
    CRINDLE_FIELD(t, verisa);
}
