// A level's hint driver: plays the start cut scene, fades it out, then puts the first hint in
// the level controller's task list and shows the first footprints. Hint markers add the rest.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"

#include <string>
#include <vector>

class LevelObject : public engine::Component {
public:
    static inline engine::RunStatic<engine::Ref<LevelObject>> instance;

    std::vector<std::string> hints;
    engine::Ref<engine::GameObject> startCutScene;
    float startCutSceneEndTime = 0; // seconds of real time
    engine::Ref<engine::GameObject> fadeoutfin;
    engine::Ref<engine::GameObject> startFootStep;

    /// Adds hints[index] to the task list of the live level controller.
    void hintUpdate(int index);

    void awake() override;
    void onEnable() override;

    static void reflect(engine::ComponentBuilder<LevelObject>& t);

private:
    engine::Routine firstHint();
    engine::Routine fadeOut();
};
