// An event list that buttons, animation events or other lists can fire.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"

class EventsCall : public engine::Component {
public:
    engine::EventList OtherFunctions;

    void CallOtherFunctions();

    static void reflect(engine::ComponentBuilder<EventsCall>& t);
};
