#include "game/EventsCall.h"

void EventsCall::CallOtherFunctions() {
    OtherFunctions.invoke();
}

void EventsCall::reflect(engine::ComponentBuilder<EventsCall>& t) {
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, CallOtherFunctions);
}
