/*
 * Passes a call of its one registered method on to the event list.
 */
#include "game/EventsCall.h"

#include "engine/registry/Registry.h"

void EventsCall::CallOtherFunctions() {
    OtherFunctions.invoke();
}

void EventsCall::reflect(engine::ComponentBuilder<EventsCall>& t) {
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, CallOtherFunctions);
}
