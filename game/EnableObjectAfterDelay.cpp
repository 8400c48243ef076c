/*
 * Runs two lists of timed switches through one path: onEnable passes each list to schedule, which
 * looks up a delay per object and starts a separate switchAfter routine for it. It can also set
 * the shared flag Constant::stopHangerLevel, which GamePlay's hunger meter reads on each tick.
 */
#include "game/EnableObjectAfterDelay.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "game/Constant.h"
#include "game/ListEntry.h"

#include <algorithm>
#include <string>

void EnableObjectAfterDelay::onEnable() {
    if (isStopHangerLevel) Constant::stopHangerLevel = true;
    schedule(EnableObjects, EnableTime, "EnableObjects", "EnableTime", true);
    schedule(DisableObjects, DisableTime, "DisableObjects", "DisableTime", false);
}

void EnableObjectAfterDelay::onDisable() {
    // Pending switches stop with the object's routines; only the meter hold needs undoing.
    if (isStopHangerLevel && !is_LevelComplete) Constant::stopHangerLevel = false;
}

void EnableObjectAfterDelay::schedule(const std::vector<engine::Ref<engine::GameObject>>& objects,
                                      const std::vector<float>& times, const char* listName,
                                      const char* timeName, bool activate) {
    for (std::size_t k = 0; k < objects.size(); ++k) {
        engine::GameObject* object = objects[k].get();
        if (!object) continue; // empty entries are normal scene data
        // An object listed twice uses the delay of its first position.
        auto first = std::find_if(objects.begin(), objects.end(),
                                  [&](const auto& o) { return o.get() == object; });
        // With objects {A, B, A} and times {1, 2, 3}, the entry at k = 2 gets position 0, so both
        // routines for A wait 1 second and the 3 goes unused.
        long position = first - objects.begin();
        const float* delay = entryAt(*this, times, timeName, position,
                                     std::string(listName) + "[" + std::to_string(k) + "] " +
                                         object->path() + " is not switched");
        // A missing delay skips this entry alone; the loop carries on with the others.
        if (!delay) continue;
        startRoutine(switchAfter(objects[k], *delay, activate));
    }
}

engine::Routine EnableObjectAfterDelay::switchAfter(engine::Ref<engine::GameObject> object,
                                                    float delay, bool activate) {
    // Real time keeps running at time scale 0, so switches still fire on a frozen result screen.
    co_await engine::WaitRealSeconds{delay};
    if (engine::GameObject* o = object.get()) o->setActive(activate);
}

void EnableObjectAfterDelay::reflect(engine::ComponentBuilder<EnableObjectAfterDelay>& t) {
    CRINDLE_FIELD(t, EnableObjects);
    CRINDLE_FIELD(t, EnableTime);
    CRINDLE_FIELD(t, DisableObjects);
    CRINDLE_FIELD(t, DisableTime);
    CRINDLE_FIELD(t, isStopHangerLevel);
    CRINDLE_FIELD(t, is_LevelComplete);
}
