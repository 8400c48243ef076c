// One row of the on-screen task list: its text and the tick shown once the task is done.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"

#include <string>

class TaskMata : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    engine::Ref<engine::GameObject> tickImage;

    void EnableTick();
    void setText(const std::string& txt);

    static void reflect(engine::ComponentBuilder<TaskMata>& t);
};
