/*
 * Swaps the object shown in the hand for another from the list, remembering the last choice in
 * `prevObject`.
 */
#include "player/handObject.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

void handObject::SetHandObject(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= handobject.size()) {
        // A scene fault; the hand keeps what it shows.
        engine::Log::error(describe() + ": SetHandObject(" + std::to_string(index) +
                           ") is outside handobject (" + std::to_string(handobject.size()) +
                           " objects); pass an index of the list");
        return;
    }
    // Hiding comes before showing: choosing the same index twice would otherwise leave the object
    // hidden.
    if (prevObject) prevObject->setActive(false);
    if (engine::GameObject* shown = handobject[static_cast<std::size_t>(index)].get())
        shown->setActive(true);
    // An empty entry is remembered too, leaving the next call nothing to hide.
    prevObject = handobject[static_cast<std::size_t>(index)];
}

void handObject::reflect(engine::ComponentBuilder<handObject>& t) {
    CRINDLE_FIELD(t, handobject);
    CRINDLE_METHOD(t, SetHandObject);
}
