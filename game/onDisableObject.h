// Invokes its event list when its object is switched off (or when asked to).
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"

class onDisableObject : public engine::Component {
public:
    engine::EventList OtherFunctions;

    void CallOtherFunctions();
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<onDisableObject>& t);
};
