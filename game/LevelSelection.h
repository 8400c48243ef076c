// A level-selection panel: shows each level button usable or locked from the unlock key of the
// mode just chosen, every time the panel opens.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class LevelSelection : public engine::Component {
public:
    /// Per level number, the usable button; entry 0 is not a level and is never switched.
    std::vector<engine::Ref<engine::GameObject>> unlockLevels;
    /// Per level number, the locked look; same length and indexing.
    std::vector<engine::Ref<engine::GameObject>> lockedLevels;

    /// Redraws the buttons from the unlock level read at the last activation.
    void activelevel();

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<LevelSelection>& t);

private:
    /// Logs a button list that does not cover every level of the mode.
    void checkButtonCount(int mode) const;

    int temp = 0; // highest unlocked level number read at the last activation
};
