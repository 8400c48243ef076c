// A gameplay set-up built in code for the game's tests: the level controller with its panels,
// hunger meter and task list, mode-1 and mode-2 levels with spawn points (entry 0 of each list
// is not a level), a sound manager, and a scene list whose entry 1 is "MainMenu".
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Constant.h"
#include "game/GamePlay.h"
#include "game/GameTypes.h"
#include "game/Store.h"
#include "game/TaskManager.h"
#include "game/TaskMata.h"
#include "presentation/PresentationTypes.h"
#include "presentation/SoundFxManager.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

// Fills the one global registry. It runs for every GameWorld and again in the type tests, so
// registering the same types repeatedly within a process has to work.
inline void registerAllTypes() {
    auto& r = engine::Registry::global();
    engine::registerEngineTypes(r);
    registerPresentationTypes(r);
    registerGameTypes(r);
}

struct GameWorld {
    // The runtime is declared first because the driver is built from it; members are constructed
    // in this order and destroyed in reverse, so the driver never outlives the runtime it refers
    // to.
    engine::Runtime rt;
    engine::HeadlessDriver driver{rt};
    engine::LogCapture log;

    GamePlay* game = nullptr;
    engine::GameObject* controller = nullptr;
    // Slot 0 is null so that the index equals the level number: levels[1] is the object "Level1".
    std::vector<engine::GameObject*> levels{nullptr}, levels2{nullptr};
    engine::Transform* player = nullptr;
    engine::Image* bar = nullptr;
    engine::Image* icon = nullptr;
    std::shared_ptr<engine::Sprite> hangry = std::make_shared<engine::Sprite>();
    engine::GameObject *complete = nullptr, *failed = nullptr, *pause = nullptr;
    engine::GameObject *loading = nullptr, *restart = nullptr, *noInternet = nullptr;
    engine::GameObject *offer = nullptr, *feeder = nullptr;
    engine::Text *timer = nullptr, *coins = nullptr, *win = nullptr;
    TaskManager* tasks = nullptr;
    engine::Transform* rows = nullptr;

    GameWorld() {
        registerAllTypes();
        // The position in this list is the build index: Splash 0, MainMenu 1, Gameplay 2,
        // Companion 3. Each entry's loader creates nothing and reports success.
        std::vector<engine::SceneEntry> scenes;
        for (const char* name : {"Splash", "MainMenu", "Gameplay", "Companion"})
            scenes.push_back({name, [](engine::Scene&) { return true; }});
        rt.scenes().setSceneList(std::move(scenes));
        hangry->name = "hangry";
    }

    // Without a parent the object is made at the root. The active state is set before the caller
    // can add a component, which lets a component be added to an inactive object and configured
    // before it starts.
    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
        auto& o = rt.createObject(name, parent ? &parent->transform() : nullptr);
        o.setActive(active);
        return o;
    }
    // The new object itself is always active; whether it is active in the hierarchy depends on the
    // parent, as with "Timer" under the switched-off "Offer".
    template <class T> T& part(const std::string& name, engine::GameObject* parent = nullptr) {
        return make(name, parent).addComponent<T>();
    }

    /// Builds the scene with `mode` stored in "ModeNum" and `level` as the current level of
    /// that mode, then activates the controller (level start).
    GamePlay& start(int mode, int level, int mode1Levels = 3, int mode2Levels = 2) {
        // The mode and level have to be in place before build(), since its last step activates the
        // controller. Mode 2 has its own level number; any other mode value sets currentLevel.
        gameStore().setInt("ModeNum", mode);
        if (mode == 2)
            Constant::currentLevelMode2 = level;
        else
            Constant::currentLevel = level;
        return build(mode1Levels, mode2Levels);
    }

    // Meant to run once per world, because the level lists are appended to. With the default of
    // three levels, a second call would put another "Level1" at index 4.
    GamePlay& build(int mode1Levels = 3, int mode2Levels = 2) {
        auto& root = make("Levels");
        for (int n = 1; n <= mode1Levels; ++n)
            levels.push_back(&level(root, "Level", n));
        for (int n = 1; n <= mode2Levels; ++n)
            levels2.push_back(&level(root, "Escape", n));
        player = &make("Player").transform();
        auto& ui = make("Canvas");
        bar = &part<engine::Image>("HungerBar", &ui);
        icon = &part<engine::Image>("HungerIcon", &ui);
        complete = &make("Complete", &ui, false);
        failed = &make("Failed", &ui, false);
        pause = &make("Pause", &ui, false);
        loading = &make("Loading", &ui, false);
        restart = &make("RestartLoading", &ui, false);
        noInternet = &make("NoInternet", &ui, false);
        // A child of the complete panel, so it can be seen only while both are active.
        offer = &make("Offer", complete, false);
        timer = &part<engine::Text>("Timer", offer);
        feeder = &make("Feeder", &ui, false);
        coins = &part<engine::Text>("Coins", &ui);
        win = &part<engine::Text>("Win", complete);
        tasks = &part<TaskManager>("TaskList", &ui);
        rows = &make("Rows", &tasks->gameObject()).transform();
        // The template's parent is off, which keeps the row itself out of the active scene while
        // the row's own flag stays on. A copy placed under an active parent is therefore active at
        // once.
        auto& templates = make("Templates", nullptr, false);
        auto& row = make("Row", &templates);
        auto& mata = row.addComponent<TaskMata>();
        // Label and tick are children of the row, so everything a row refers to lies within the
        // template. The tick starts off, as for a hint not yet done.
        mata.text = &part<engine::Text>("Label", &row);
        mata.tickImage = &make("Tick", &row, false);
        tasks->contant = rows;
        tasks->taskPrefab = &row;

        // Kept off until every field below is filled in, because activation is what starts the
        // level.
        controller = &make("Controller", nullptr, false);
        game = &controller->addComponent<GamePlay>();
        // The loop starts at 0 on purpose: the null slot becomes an empty record, so the game's
        // lists are indexed by level number as well. Three levels give four records.
        for (std::size_t n = 0; n < levels.size(); ++n)
            game->levels.push_back(entry(levels[n]));
        for (std::size_t n = 0; n < levels2.size(); ++n)
            game->levels2.push_back(entry(levels2[n]));
        game->PlayerPosition = player;
        game->taskmanager = tasks;
        game->hungerfillbar = bar;
        game->hangerfillingDelay = 0.5f;
        game->iconHangerChange = icon;
        game->hangry = hangry;
        game->completePanel = complete;
        game->FailedPanel = failed;
        game->PausePanel = pause;
        game->LoadingPanel = loading;
        game->RestartLoading = restart;
        game->noInternet = noInternet;
        game->rewarded_interstitial_dialoug = offer;
        game->timer_text = timer;
        game->feeder = feeder;
        game->coins = coins;
        game->winFeederTxt = win;
        // This has to stay the last step; a field assigned after it would come too late for the
        // level start.
        controller->setActive(true);
        return *game;
    }

    /// A sound manager whose Click slot holds a clip named "click".
    SoundFxManager& soundManager() {
        // Follows the same order as the controller: object off, components and fields set, then
        // switched on.
        auto& o = make("Sound", nullptr, false);
        auto& source = o.addComponent<engine::AudioSource>();
        auto& m = o.addComponent<SoundFxManager>();
        m.audiosource = &source;
        m.Click = std::make_shared<engine::AudioClip>();
        m.Click->name = "click";
        o.setActive(true);
        return m;
    }

    int wallet() const { return gameStore().getInt("Fider"); }
    int errorCount() const {
        int n = 0;
        // The comparison counts as 1 or 0, so the sum is the number of error records since the log
        // was last cleared.
        for (auto& r : log.records())
            n += r.level == engine::LogLevel::Error;
        return n;
    }
    void seconds(double s) { driver.runSeconds(s); }

private:
    // Each level gets a spawn point of its own so a test can tell which one was used: level 2 has
    // x = 2 and a turn of 20 degrees about y. Levels start switched off.
    engine::GameObject& level(engine::GameObject& root, const char* prefix, int n) {
        auto& l = make(prefix + std::to_string(n), &root, false);
        auto& spawn = make("Spawn", &l);
        spawn.transform().setPosition({static_cast<float>(n), 0, 2});
        spawn.transform().setEulerAngles({0, 10.0f * n, 0});
        return l;
    }
    static levelSpown entry(engine::GameObject* level) {
        levelSpown e;
        // A null level leaves the record as constructed, which is what entry 0 of both lists is.
        if (level) {
            e.Levelobject = level;
            e.levelSpownPosition = level->transform().find("Spawn");
        }
        return e;
    }
};

} // namespace test
