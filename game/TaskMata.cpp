/*
 * Fills in one row for TaskManager, which sets the text when it makes the row and shows the tick
 * when the next task arrives.
 */
#include "game/TaskMata.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

void TaskMata::EnableTick() {
    if (engine::GameObject* tick = tickImage.get()) tick->setActive(true);
}

void TaskMata::setText(const std::string& txt) {
    if (engine::Text* t = text.get()) t->setText(txt);
}

void TaskMata::reflect(engine::ComponentBuilder<TaskMata>& t) {
    CRINDLE_FIELD(t, text);
    CRINDLE_FIELD(t, tickImage);
    CRINDLE_METHOD(t, EnableTick);
    CRINDLE_METHOD(t, setText);
}
