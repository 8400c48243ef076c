#include "game/LevelModel2.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "game/GamePlay.h"

void LevelModel2::awake() {
    // One live task controller: a newer one replaces the older component.
    LevelModel2* old = _instance.get().get();
    if (old && old != this) gameObject().runtime().destroy(*old);
    _instance = engine::Ref<LevelModel2>(this);
}

void LevelModel2::onEnable() {
    OtherFunctions.invoke();
    if (engine::GameObject* cut = CutScene.get()) {
        cut->setActive(true);
        startRoutine(cutScene());
        return;
    }
    if (engine::GameObject* canvas = Canvas.get()) canvas->setActive(true);
}

// Real time: the cut scene plays on whatever the time scale is.
engine::Routine LevelModel2::cutScene() {
    co_await engine::WaitRealSeconds{cutSceneDuration};
    if (engine::GameObject* cut = CutScene.get()) cut->setActive(false);
    if (engine::GameObject* canvas = Canvas.get()) canvas->setActive(true);
}

void LevelModel2::Task_Counter(int wait) {
    // A level that is switched off is not being played: its tasks' objects going off with it
    // (or with their scene) are not finished tasks, and there is no routine to count them on.
    if (!gameObject().activeInHierarchy()) return;
    startRoutine(report(wait));
}

// Game time: a report waiting while the game is paused counts once it resumes.
engine::Routine LevelModel2::report(int wait) {
    co_await engine::WaitSeconds{static_cast<double>(wait)};
    ++task_counter;
    if (task_counter == count_to_on && isButtonOn) {
        if (engine::Button* button = ButtonToInteract.get()) {
            button->setInteractable(true);
            if (engine::Image* image = button->image()) image->setRaycastTarget(true);
        }
    }
    if (tickTrue) {
        if (task_counter == total_tasks)
            if (engine::Button* button = ButtonToInteract.get())
                button->gameObject().setActive(true);
    } else if (task_counter >= total_tasks) {
        // Every later report calls again; the controller's guard repeats only freeze and panel.
        if (GamePlay* g = GamePlay::instance.get().get()) g->LevelComplete();
    }
}

void LevelModel2::CallOtherFunctions() {
    OtherFunctions.invoke();
}

void LevelModel2::reflect(engine::ComponentBuilder<LevelModel2>& t) {
    CRINDLE_FIELD(t, total_tasks);
    CRINDLE_FIELD(t, task_counter);
    CRINDLE_FIELD(t, count_to_on);
    CRINDLE_FIELD(t, isButtonOn);
    CRINDLE_FIELD(t, tickTrue);
    CRINDLE_FIELD(t, ButtonToInteract);
    CRINDLE_FIELD(t, CutScene);
    CRINDLE_FIELD(t, cutSceneDuration);
    CRINDLE_FIELD(t, Canvas);
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, Task_Counter);
    CRINDLE_METHOD(t, CallOtherFunctions);
}
