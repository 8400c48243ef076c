/*
 * Writes a stored integer into a text on activation and on each SetGameStates call; a change to
 * the value stays unseen until one of them runs.
 */
#include "game/Show_Value.h"

#include "engine/registry/Registry.h"
#include "game/Constant.h"

#include <string>

void Show_Value::onEnable() {
    SetGameStates();
}

void Show_Value::SetGameStates() {
    if (engine::Text* t = show_txt.get())
        t->setText(std::to_string(Constant::GetPlayerPrefs(showValue)));
}

void Show_Value::reflect(engine::ComponentBuilder<Show_Value>& t) {
    CRINDLE_FIELD(t, showValue);
    CRINDLE_FIELD(t, show_txt);
    CRINDLE_METHOD(t, SetGameStates);
}
