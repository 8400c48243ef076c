// When its object is switched off: switches some objects on, others off, then invokes its
// event list.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class ondisable_objects_to_off : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> objects_to_on;
    std::vector<engine::Ref<engine::GameObject>> objects_to_off;
    engine::EventList OtherFunctions;

    /// Invokes OtherFunctions only.
    void CallOtherFunctions();
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<ondisable_objects_to_off>& t);
};
