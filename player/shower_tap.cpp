#include "player/shower_tap.h"

#include "engine/registry/Registry.h"
#include "engine/time/Time.h"

void shower_tap::Set_val(int val) {
    trigger_val = val;
}

void shower_tap::update() {
    if (trigger_val != 1) return;
    engine::Slider* gauge = _Slider.get();
    if (!gauge) return;
    // Game time: a paused game fills nothing. The slider keeps the value within its range.
    gauge->setValue(gauge->value() + Filler_speed * engine::Time::deltaTime());
    if (gauge->value() >= 1) OtherFunctions.invoke();
}

void shower_tap::reflect(engine::ComponentBuilder<shower_tap>& t) {
    CRINDLE_FIELD(t, _Slider);
    CRINDLE_FIELD(t, Filler_speed);
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, Set_val);
}
