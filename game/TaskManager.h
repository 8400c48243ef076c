// The on-screen task list: each new hint becomes a row under the container and ticks off the
// row before it; at most four rows are shown, the oldest goes first.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/registry/RegistryFwd.h"
#include "game/TaskMata.h"

#include <string>
#include <vector>

class TaskManager : public engine::Component {
public:
    engine::Ref<engine::Transform> contant; // receives the rows
    engine::Ref<engine::GameObject> taskPrefab;
    /// Rows currently shown, oldest first.
    std::vector<engine::Ref<engine::GameObject>> store;

    void addedtask(const std::string& text);

    static void reflect(engine::ComponentBuilder<TaskManager>& t);

private:
    engine::Ref<TaskMata> prevIndex; // the newest row
};
