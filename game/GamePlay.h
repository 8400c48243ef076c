// The controller of one level run: activates the chosen level, places the player, runs the
// hunger meter (mode 1), and owns pause, resume, home, restart, next, fail, complete, the coin
// pay-out and level unlock, and the double-coins and rewarded-bonus offers.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Transform.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/TaskManager.h"
#include "game/levelSpown.h"

#include <memory>
#include <vector>

class GamePlay : public engine::Component {
public:
    /// The live controller; set when it is created.
    static inline engine::RunStatic<engine::Ref<GamePlay>> instance;

    /// Mode-1 and mode-2 levels by level number; entry 0 is not a level.
    std::vector<levelSpown> levels;
    std::vector<levelSpown> levels2;
    engine::Ref<engine::Transform> PlayerPosition;
    engine::Ref<TaskManager> taskmanager;
    engine::Ref<engine::Image> hungerfillbar;
    float hangerFillbarValue = 0.01f; // fill removed per tick
    float hangerfillingDelay = 0;     // seconds of game time between ticks
    engine::Ref<engine::Image> iconHangerChange;
    std::shared_ptr<engine::Sprite> hangry;
    engine::Ref<engine::GameObject> completePanel, FailedPanel, PausePanel;
    engine::Ref<engine::GameObject> LoadingPanel, RestartLoading;
    engine::Ref<engine::GameObject> noInternet;
    engine::Ref<engine::GameObject> rewarded_interstitial_dialoug;
    engine::Ref<engine::Text> timer_text;
    engine::Ref<engine::GameObject> feeder;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> winFeederTxt;

    void PauseBtnPressed();
    void ResumeBtnPressed();
    void HomeBtnPressed();
    void RestartBtnPressed();
    void NextBtnPressed();
    void DoubleCoinsPressed();
    void nothanks();
    void FailedCalled();
    void LevelComplete();
    void setValue();
    void onRewardcomplete();
    void onRewardGranted();
    /// A collectable was taken (called by FeederCollection.callingfromplayer).
    void FeederCollection();
    /// Yaw in degrees of the current level's spawn point (read by the player camera).
    float GetSpownPositionY();

    void awake() override;
    void onEnable() override;

    static void reflect(engine::ComponentBuilder<GamePlay>& t);

private:
    /// The entry of the current level of `mode` (1 or 2), or null (logged) when the level
    /// number is outside its list.
    const levelSpown* currentEntry(int mode, const char* skipped) const;
    void startLevel(int mode);
    engine::Routine hungerMeter();
    engine::Routine rewardedBonusOffer();
    void playClick();

    bool once = false; // set by the first of fail or complete
    int count = 0;     // collectables taken in this level
    bool nothank_bool = false;
    int tempLevel1 = 0; // mode-2 level number after the completed one
};
