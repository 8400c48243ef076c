// Invokes its event list when its object is switched off (or when asked to).
#pragma once

#include "engine/registry/EventList.h"
#include "engine/registry/Registry.h"

class onDisableObject : public engine::Component {
public:
    engine::EventList OtherFunctions;

    void CallOtherFunctions();
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<onDisableObject>& t);
};
