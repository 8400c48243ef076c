/*
 * Starts two independent real-time routines on each activation: one ends in hintUpdate(0) and the
 * footprints, the other switches on the fade object. A hint goes from its index through entryAt to
 * the live GamePlay's task list, and a missing link ends that step only. Other components reach
 * this one through the static instance, which awake sets.
 */
#include "game/LevelObject.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "game/GamePlay.h"
#include "game/ListEntry.h"

void LevelObject::awake() {
    instance = engine::Ref<LevelObject>(this);
}

void LevelObject::onEnable() {
    if (engine::GameObject* steps = startFootStep.get()) steps->setActive(false);
    if (engine::GameObject* cut = startCutScene.get()) cut->setActive(true);
    startRoutine(firstHint());
    startRoutine(fadeOut());
}

// Both on real time, so the start cut scene runs even while the game is paused.
engine::Routine LevelObject::firstHint() {
    co_await engine::WaitRealSeconds{startCutSceneEndTime};
    hintUpdate(0);
    // Runs even when hintUpdate(0) added nothing, since its failures only return.
    if (engine::GameObject* steps = startFootStep.get()) steps->setActive(true);
}

// Half a second before the first hint; a cut scene shorter than that fades out at once.
engine::Routine LevelObject::fadeOut() {
    // With an end time of 3 the fade comes at 2.5 seconds; with 0.25 the lead is -0.25 and the
    // wait is skipped.
    double lead = static_cast<double>(startCutSceneEndTime) - 0.5;
    if (lead > 0) co_await engine::WaitRealSeconds{lead};
    if (engine::GameObject* fade = fadeoutfin.get()) fade->setActive(true);
}

void LevelObject::hintUpdate(int index) {
    GamePlay* controller = GamePlay::instance.get().get();
    // This exit logs nothing, unlike the bad index and the empty task list below.
    if (!controller) return;
    const std::string* hint = entryAt(*this, hints, "hints", index, "no hint is added");
    if (!hint) return;
    TaskManager* list = controller->taskmanager.get();
    if (!list) {
        engine::Log::error(controller->describe() + ": taskmanager is empty; the hint \"" + *hint +
                           "\" is not shown (set it to the task list)");
        return;
    }
    list->addedtask(*hint);
}

void LevelObject::reflect(engine::ComponentBuilder<LevelObject>& t) {
    CRINDLE_FIELD(t, hints);
    CRINDLE_FIELD(t, startCutScene);
    CRINDLE_FIELD(t, startCutSceneEndTime);
    CRINDLE_FIELD(t, fadeoutfin);
    CRINDLE_FIELD(t, startFootStep);
    CRINDLE_METHOD(t, hintUpdate);
}
