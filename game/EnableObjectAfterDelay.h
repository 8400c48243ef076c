// Switches objects on and off, each after its own delay of real time from the switcher's
// activation; can hold the level's hunger meter still while the switcher is active.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class EnableObjectAfterDelay : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> EnableObjects;
    std::vector<float> EnableTime; // seconds of real time, by position in EnableObjects
    std::vector<engine::Ref<engine::GameObject>> DisableObjects;
    std::vector<float> DisableTime;
    bool isStopHangerLevel = false;
    /// The level's closing sequence: leaving it does not let the meter run again.
    bool is_LevelComplete = false;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<EnableObjectAfterDelay>& t);

private:
    void schedule(const std::vector<engine::Ref<engine::GameObject>>& objects,
                  const std::vector<float>& times, const char* listName, const char* timeName,
                  bool activate);
    engine::Routine switchAfter(engine::Ref<engine::GameObject> object, float delay, bool activate);
};
