// A door that opens when the player enters its trigger: its animation component is switched on
// and, four seconds of game time after each entry, off again.
#pragma once

#include "engine/animation/Animation.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class AutomaticDoorOpen : public engine::Component {
public:
    void onTriggerEnter(engine::GameObject& other) override;

    static void reflect(engine::ComponentBuilder<AutomaticDoorOpen>& t);

private:
    engine::Routine closeLater(engine::Ref<engine::Animation> animation);
};
