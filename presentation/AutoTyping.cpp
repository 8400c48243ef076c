#include "presentation/AutoTyping.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "presentation/detail/CodeUnits.h"

void AutoTyping::onEnable() {
    if (ok) ok->setActive(false);
    // The text as it is now: a later change of the field does not reach this run.
    startRoutine(typeOut(typingtxt));
}

engine::Routine AutoTyping::typeOut(std::string text) {
    for (const std::string& unit : presentation::detail::codeUnits(text)) {
        if (engine::Text* t = cointaintxt.get()) t->setText(t->text() + unit);
        co_await engine::WaitRealSeconds{typingdelay};
    }
    if (ok) ok->setActive(true);
}

void AutoTyping::reflect(engine::ComponentBuilder<AutoTyping>& t) {
    CRINDLE_FIELD(t, typingtxt);
    CRINDLE_FIELD(t, cointaintxt);
    CRINDLE_FIELD(t, typingdelay);
    CRINDLE_FIELD(t, ok);
}
