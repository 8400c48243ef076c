// The shower tap held down with a finger: while held, its gauge fills at Filler_speed per
// second of game time; every frame the tap is held on a full gauge OtherFunctions runs. Letting
// go keeps the gauge where it is.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Slider.h"

class shower_tap : public engine::Component {
public:
    engine::Ref<engine::Slider> _Slider;
    float Filler_speed = 0; // gauge units per second of game time
    engine::EventList OtherFunctions;

    /// Bound to the tap button's press (1) and release (0).
    void Set_val(int val);

    void update() override;

    static void reflect(engine::ComponentBuilder<shower_tap>& t);

private:
    int trigger_val = 0; // 1 while the tap is held
};
