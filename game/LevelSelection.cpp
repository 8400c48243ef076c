/*
 * Turns the stored unlock level of the chosen mode into button and lock states. Activation reads
 * the mode, keeps that mode's unlock level in temp, checks the button list against the mode's
 * level count and then redraws. activelevel works from temp alone, so calling it by itself does
 * not pick up a newly stored unlock level.
 */
#include "game/LevelSelection.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "game/Constant.h"
#include "game/Store.h"

#include <string>

void LevelSelection::onEnable() {
    // The mode button stores "ModeNum" before it opens this panel, so this is the mode just
    // chosen; any other value keeps what was read last.
    int mode = gameStore().getInt("ModeNum");
    if (mode == 1)
        temp = Constant::GetPlayerPrefs(PlayerPrefsNames::unlock_levels);
    else if (mode == 2)
        temp = Constant::GetPlayerPrefs(PlayerPrefsNames::unlock_levels2);
    // checkButtonCount treats anything but 1 as mode 2, so other values must not reach it.
    if (mode == 1 || mode == 2) checkButtonCount(mode);
    activelevel();
}

void LevelSelection::checkButtonCount(int mode) const {
    int levels = mode == 1 ? Constant::totalLevel.get() : Constant::totalLevel2.get();
    // Entry 0 is no level, so 11 entries give buttons for levels 1..10; an empty list counts as 0
    // rather than -1.
    int buttons = unlockLevels.empty() ? 0 : static_cast<int>(unlockLevels.size()) - 1;
    if (buttons >= levels) return;
    engine::Log::error(describe() + ": unlockLevels has buttons for levels 1.." +
                       std::to_string(buttons) + " but mode " + std::to_string(mode) + " has " +
                       std::to_string(levels) + " levels; levels " + std::to_string(buttons + 1) +
                       ".." + std::to_string(levels) +
                       " have no button (add them to unlockLevels and lockedLevels)");
}

void LevelSelection::activelevel() {
    bool lockMissing = false;
    for (std::size_t i = 1; i < unlockLevels.size(); ++i) {
        // With temp at 3, levels 1 to 3 are usable and level 4 onwards is locked; with 0 every
        // level is locked.
        bool usable = static_cast<int>(i) <= temp;
        if (engine::GameObject* button = unlockLevels[i].get()) button->setActive(usable);
        if (i >= lockedLevels.size()) {
            // Only noted here, so a short list gives one error line after the loop instead of one
            // per level.
            lockMissing = true;
            continue;
        }
        if (engine::GameObject* lock = lockedLevels[i].get()) lock->setActive(!usable);
    }
    // Read past its end the locked list would crash; the buttons still switch without it.
    if (lockMissing)
        engine::Log::error(describe() + ": lockedLevels has " +
                           std::to_string(lockedLevels.size()) + " entries but unlockLevels has " +
                           std::to_string(unlockLevels.size()) +
                           "; the levels past its end show no locked look");
}

void LevelSelection::reflect(engine::ComponentBuilder<LevelSelection>& t) {
    CRINDLE_FIELD(t, unlockLevels);
    CRINDLE_FIELD(t, lockedLevels);
    CRINDLE_METHOD(t, activelevel);
}
