/*
 * Makes a row per task from the template under contant, trims the list, ticks the row before and
 * fills in the new text. store keeps the rows in order of arrival, while prevIndex carries the
 * newest row's TaskMata from one call to the next.
 */
#include "game/TaskManager.h"

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"

namespace {
constexpr std::size_t kMaxRows = 4;
}

void TaskManager::addedtask(const std::string& text) {
    engine::GameObject* prefab = taskPrefab.get();
    if (!prefab) {
        engine::Log::error(describe() + ": taskPrefab is empty; the task \"" + text +
                           "\" is not shown (set it to the row template)");
        return;
    }
    engine::Runtime& rt = gameObject().runtime();
    engine::GameObject& row = rt.instantiate(*prefab, engine::Vector3::zero(),
                                             engine::Quaternion::identity(), contant.get());
    row.transform().setLocalScale(engine::Vector3::one());

    store.emplace_back(&row);
    // The new row is already counted, so a fifth makes the size 5 and the front one goes. At most
    // one row is removed per call.
    if (store.size() > kMaxRows) {
        if (engine::GameObject* oldest = store.front().get()) rt.destroy(*oldest);
        store.erase(store.begin());
    }
    // Must come before prevIndex moves on, or the new row would be ticked instead of the one
    // before it.
    if (TaskMata* previous = prevIndex.get()) previous->EnableTick();

    // For a row without a TaskMata this is empty, and the next call then has nothing to tick.
    prevIndex = engine::Ref<TaskMata>(row.getComponent<TaskMata>());
    if (TaskMata* newest = prevIndex.get())
        newest->setText(text);
    else
        engine::Log::error(describe() + ": the row " + row.path() +
                           " has no TaskMata; the task \"" + text +
                           "\" shows no text (add a TaskMata to taskPrefab)");
}

void TaskManager::reflect(engine::ComponentBuilder<TaskManager>& t) {
    CRINDLE_FIELD(t, contant);
    CRINDLE_FIELD(t, taskPrefab);
    CRINDLE_FIELD(t, store);
    CRINDLE_METHOD(t, addedtask);
}
