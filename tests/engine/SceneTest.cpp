// Scene loading: immediate, background with held activation, additive, kept objects, the hook.
#include "engine/log/Log.h"
#include "engine/runtime/HeadlessDriver.h"
#include "tests/engine/Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using test::addProbe;
using test::Journal;

namespace {

struct World {
    Journal j;
    Runtime rt;
    HeadlessDriver driver{rt};
    std::vector<std::string> loaded;

    World() {
        for (const char* name : {"Splash", "MainMenu", "Play", "Companion"}) {
            rt.scenes().addScene({name, [this, name](Scene&) {
                                      addProbe(rt.createObject(std::string(name) + "Root"), j,
                                               name);
                                      return true;
                                  }});
        }
        rt.scenes().addLoadedListener([this](Scene& s, LoadSceneMode mode) {
            loaded.push_back(s.name() + (mode == LoadSceneMode::Additive ? "+" : ""));
        });
        rt.scenes().loadSceneNow(0);
        driver.runFrames(1);
        j.clear();
    }
};

TEST(Scenes, ImmediateLoadTakesEffectAtTheStartOfTheNextFrame) {
    World w;
    EXPECT_TRUE(w.rt.scenes().loadScene("MainMenu"));
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Splash");
    w.driver.runFrames(1);
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(w.j.joined(), "Splash.onDisable Splash.onDestroy MainMenu.awake MainMenu.onEnable "
                            "MainMenu.start");
    EXPECT_EQ(w.loaded, (std::vector<std::string>{"Splash", "MainMenu"}));
    EXPECT_EQ(w.rt.find("SplashRoot"), nullptr);
}

TEST(Scenes, LoadByIndexAndAdditive) {
    World w;
    w.rt.scenes().loadScene(2);
    w.driver.runFrames(1);
    w.rt.scenes().loadScene(3, LoadSceneMode::Additive);
    w.driver.runFrames(1);
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Play");
    EXPECT_NE(w.rt.find("PlayRoot"), nullptr);
    EXPECT_NE(w.rt.find("CompanionRoot"), nullptr);
    EXPECT_EQ(w.loaded.back(), "Companion+");
    // A single load replaces both.
    w.rt.scenes().loadScene("MainMenu");
    w.driver.runFrames(1);
    EXPECT_EQ(w.rt.find("CompanionRoot"), nullptr);
    EXPECT_EQ(w.rt.scenes().loadedScenes().size(), 1u);
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    World w;
    auto op = w.rt.scenes().loadSceneAsync("Play");
    ASSERT_TRUE(op);
    op->setAllowSceneActivation(false);
    w.driver.runFrames(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Splash");
    EXPECT_EQ(w.rt.find("PlayRoot"), nullptr); // built, not yet alive
    EXPECT_EQ(w.j.joined(), "");
    op->setAllowSceneActivation(true);
    w.driver.runFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Play");
}

TEST(Scenes, AnAbandonedBackgroundLoadNeverComesAndLeavesNothingBehind) {
    for (int framesBefore : {0, 3}) { // given up before it is built, and once it is held at 0.9
        SCOPED_TRACE(framesBefore);
        World w;
        auto op = w.rt.scenes().loadSceneAsync("Play");
        op->setAllowSceneActivation(false);
        w.driver.runFrames(framesBefore);
        std::size_t objects = w.rt.objectCount();
        w.rt.scenes().abandonLoad(op);
        op->setAllowSceneActivation(true);
        w.driver.runFrames(3);
        EXPECT_TRUE(op->failed());
        EXPECT_FALSE(op->isDone());
        EXPECT_EQ(w.rt.scenes().activeSceneName(), "Splash");
        EXPECT_EQ(w.j.joined(), "");
        EXPECT_LE(w.rt.objectCount(), objects);
        EXPECT_EQ(w.rt.findByPath("PlayRoot"), nullptr);
    }
    // A load that has come in is not undone.
    World w;
    auto op = w.rt.scenes().loadSceneAsync("Play");
    w.driver.runFrames(2);
    ASSERT_TRUE(op->isDone());
    w.rt.scenes().abandonLoad(op);
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Play");
}

TEST(Scenes, KeptObjectsSurviveLoads) {
    World w;
    Journal j2;
    auto& keeper = w.rt.createObject("Services");
    auto& child = w.rt.createObject("Hub", &keeper.transform());
    w.rt.dontDestroyOnLoad(child); // keeps its whole tree
    Ref<GameObject> ref(keeper);
    w.rt.scenes().loadScene("MainMenu");
    w.driver.runFrames(1);
    w.rt.scenes().loadScene("Play");
    w.driver.runFrames(1);
    EXPECT_TRUE(ref);
    EXPECT_EQ(w.rt.find("Services/Hub"), &child);
}

TEST(Scenes, UnknownNameOrIndexLogsAndChangesNothing) {
    World w;
    LogCapture log;
    EXPECT_FALSE(w.rt.scenes().loadScene("Nowhere"));
    EXPECT_FALSE(w.rt.scenes().loadScene(9));
    EXPECT_EQ(w.rt.scenes().loadSceneAsync("Nowhere"), nullptr);
    w.driver.runFrames(2);
    EXPECT_TRUE(log.contains("Cannot load scene 'Nowhere'"));
    EXPECT_TRUE(log.contains("build index 9"));
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Splash");
    EXPECT_NE(w.rt.find("SplashRoot"), nullptr);
}

TEST(Scenes, RefusedBuildLeavesTheLoadedScenesAlone) {
    World w;
    LogCapture log;
    int bad = w.rt.scenes().addScene({"Bad", [&](Scene&) {
                                          w.rt.createObject("HalfMade");
                                          return false;
                                      }});
    w.rt.scenes().loadScene(bad);
    w.driver.runFrames(1);
    EXPECT_TRUE(log.contains("Scene 'Bad' could not be loaded"));
    EXPECT_EQ(w.rt.scenes().activeSceneName(), "Splash");
    EXPECT_EQ(w.rt.findByPath("HalfMade"), nullptr);
    EXPECT_NE(w.rt.find("SplashRoot"), nullptr);
}

} // namespace

namespace {
std::string rootNames(const Scene& s) {
    std::string out;
    for (GameObject* o : s.rootObjects())
        out += (out.empty() ? "" : " ") + o->name() + "@" +
               std::to_string(o->transform().siblingIndex());
    return out;
}
} // namespace

// Roots leave their list in constant time; what is left keeps its order and its positions.
TEST(Scenes, RootsKeepTheirOrderAsOthersLeave) {
    World w;
    Scene& s = *w.rt.scenes().activeScene();
    for (const char* name : {"A", "B", "C", "D", "E"})
        w.rt.createObject(name);
    w.rt.destroy(*w.rt.find("B"));
    w.rt.destroy(*w.rt.find("D"));
    w.driver.runFrames(1);
    EXPECT_EQ(rootNames(s), "SplashRoot@0 A@1 C@2 E@3");
    // Re-parenting takes a root out and putting it back at the root makes it the last.
    w.rt.find("A")->transform().setParent(&w.rt.find("C")->transform());
    EXPECT_EQ(rootNames(s), "SplashRoot@0 C@1 E@2");
    w.rt.findByPath("C/A")->transform().setParent(nullptr);
    EXPECT_EQ(rootNames(s), "SplashRoot@0 C@1 E@2 A@3");
    w.rt.createObject("F");
    w.rt.dontDestroyOnLoad(*w.rt.find("C"));
    EXPECT_EQ(rootNames(s), "SplashRoot@0 E@1 A@2 F@3");
    EXPECT_EQ(rootNames(w.rt.scenes().keptScene()), "C@0");
    EXPECT_EQ(w.rt.find("E"), w.rt.findByPath("E"));
}

// The after-load hook runs once the new scene has come to life: its objects are awake, enabled
// and active when a listener looks at them.
TEST(Scenes, ALoadedListenerSeesTheNewObjectsAwakeAndActive) {
    World w;
    std::string seen;
    w.rt.scenes().addLoadedListener([&](Scene& s, LoadSceneMode) {
        GameObject* root = w.rt.find("MainMenuRoot");
        seen = s.name() + ": " + (root && root->activeInHierarchy() ? "active" : "not active") +
               ", " + w.j.joined();
    });
    w.rt.scenes().loadScene("MainMenu");
    w.driver.runFrames(1);
    EXPECT_EQ(seen, "MainMenu: active, Splash.onDisable Splash.onDestroy MainMenu.awake "
                    "MainMenu.onEnable");
}

namespace {
// On its way out, asks its parent's component (switched off a moment before it) whether that is
// going too.
class AsksItsParent : public Component {
public:
    std::string* seen = nullptr;
    void onDisable() override {
        Transform* up = transform().parent();
        if (!up) return;
        Component* parent = up->gameObject().getComponent<AsksItsParent>();
        *seen += parent && parent->destroyPending() ? "going " : "merely off ";
    }
};
} // namespace

// An unloading scene's objects are on their way out before the first onDisable, as a destroyed
// object's are: a hook calling a neighbour already switched off finds it going, while a scene
// that stays switches the same objects off as merely inactive.
TEST(Scenes, AnUnloadingSceneIsGoingBeforeItsFirstOnDisable) {
    World w;
    std::string seen;
    GameObject& parent = w.rt.createObject("Parent");
    parent.addComponent<AsksItsParent>().seen = &seen;
    GameObject& child = w.rt.createObject("Child");
    child.transform().setParent(&parent.transform());
    child.addComponent<AsksItsParent>().seen = &seen;
    parent.setActive(false);
    EXPECT_EQ(seen, "merely off ");
    parent.setActive(true);
    seen.clear();
    w.rt.scenes().loadScene("MainMenu");
    w.driver.runFrames(1);
    EXPECT_EQ(seen, "going ");
}
