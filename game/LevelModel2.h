// A level's task controller: counts finished tasks (reported through scene event lists) and
// completes the level at its total; plays the level's opening cut scene and shows its interface.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "engine/ui/Button.h"

class LevelModel2 : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<LevelModel2>> _instance;

    int total_tasks = 0;
    int task_counter = 0;
    int count_to_on = 0;
    bool isButtonOn = false;
    /// Reaching total_tasks shows ButtonToInteract instead of completing the level.
    bool tickTrue = false;
    engine::Ref<engine::Button> ButtonToInteract;
    engine::Ref<engine::GameObject> CutScene;
    float cutSceneDuration = 0; // seconds of real time
    engine::Ref<engine::GameObject> Canvas;
    engine::EventList OtherFunctions;

    /// One finished task; the count rises after `wait` seconds of game time.
    void Task_Counter(int wait);
    void CallOtherFunctions();

    void awake() override;
    void onEnable() override;

    static void reflect(engine::ComponentBuilder<LevelModel2>& t);

private:
    engine::Routine cutScene();
    engine::Routine report(int wait);
};
