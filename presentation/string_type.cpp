#include "presentation/string_type.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/Text.h"
#include "presentation/detail/CodeUnits.h"

void string_type::onEnable() {
    if (!gameObject().getComponent<engine::Text>()) {
        engine::Log::error(describe() + ": no Text on this object to type into; add one");
        return;
    }
    // The text as it is now: a later change of the field does not reach this run.
    startRoutine(typeOut(text));
}

engine::Routine string_type::typeOut(std::string typed) {
    engine::Ref<engine::Text> shown(gameObject().getComponent<engine::Text>());
    if (shown) shown->setText("");
    for (const std::string& unit : presentation::detail::codeUnits(typed)) {
        if (shown) shown->setText(shown->text() + unit);
        // Plain ASCII lowercase only: capitals, digits, spaces and accented letters are silent.
        if (unit.size() == 1 && unit[0] >= 'a' && unit[0] <= 'z' && audio_source)
            audio_source->play();
        co_await engine::WaitSeconds{wait};
    }
}

void string_type::reflect(engine::ComponentBuilder<string_type>& t) {
    CRINDLE_FIELD(t, text);
    CRINDLE_FIELD(t, wait);
    CRINDLE_FIELD(t, audio_source);
}
