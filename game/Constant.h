// The run's level numbers, level counts, the hunger-stop flag and the look-choice counters:
// static fields that live for one run of the app and survive scene loads. Also the accessors of
// the game's stored keys and the first-run defaults the main menu runs.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/runtime/RunStatic.h"
#include "game/PlayerPrefsNames.h"

#include <memory>

class Constant {
public:
    Constant() = delete;

    /// Level number being played in mode 1 (1-based; index into GamePlay.levels).
    static inline engine::RunStatic<int> currentLevel{0};
    /// Level number being played in mode 2 (index into GamePlay.levels2).
    static inline engine::RunStatic<int> currentLevelMode2{0};
    static inline engine::RunStatic<int> totalLevel{20};
    static inline engine::RunStatic<int> totalLevel2{5};
    /// While true the level's hunger meter ticks without draining.
    static inline engine::RunStatic<bool> stopHangerLevel{false};
    static inline engine::RunStatic<int> haircount{1};
    static inline engine::RunStatic<int> skincount{0};
    static inline engine::RunStatic<int> diapercount{0};
    static inline engine::RunStatic<int> dresscount{1};
    static inline engine::RunStatic<std::shared_ptr<engine::Texture>> dressDefualttxt;
    static inline engine::RunStatic<bool> isDiaperSelected{false};
    static inline engine::RunStatic<bool> isusedressonce{false};

    /// The integer stored under the member's key, 0 when absent.
    static int GetPlayerPrefs(PlayerPrefsNames name);
    /// Stores `value` under the member's key, replacing any earlier value.
    static void SavePlayerPrefs(PlayerPrefsNames name, int value);

    /// First-run defaults, run by the main menu each time it becomes active: writes only keys
    /// that are absent, so running it again changes nothing.
    static void setPlayerprefs();
};
