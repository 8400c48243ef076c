// The hint driver and the task list: at most four rows, each new hint ticking the one before;
// the start cut scene's fade-out and first hint on real time; hint markers; and hint indices
// outside the list.
#include "engine/time/Time.h"
#include "game/HintUpdate.h"
#include "game/LevelObject.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using test::GameWorld;

namespace {

std::vector<std::string> rowTexts(GameWorld& w) {
    std::vector<std::string> out;
    for (Transform* row : w.rows->children())
        out.push_back(row->gameObject().getComponent<TaskMata>()->text->text());
    return out;
}
std::vector<bool> rowTicks(GameWorld& w) {
    std::vector<bool> out;
    for (Transform* row : w.rows->children())
        out.push_back(row->gameObject().getComponent<TaskMata>()->tickImage->activeSelf());
    return out;
}

TEST(TaskList, SixHintsLeaveTheLastFourRowsTheOlderThreeTicked) {
    GameWorld w;
    w.start(1, 1);
    for (const char* hint : {"a", "b", "c", "d", "e", "f"})
        w.tasks->addedtask(hint);
    w.driver.runFrames(1); // the dropped rows go at the end of the frame
    EXPECT_EQ(rowTexts(w), (std::vector<std::string>{"c", "d", "e", "f"}));
    EXPECT_EQ(rowTicks(w), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(w.tasks->store.size(), 4u);
    for (Transform* row : w.rows->children()) {
        EXPECT_EQ(row->localScale(), Vector3::one());
        EXPECT_TRUE(row->gameObject().activeInHierarchy());
    }
}

TEST(TaskList, WithoutARowTemplateTheHintIsNotShownAndNamed) {
    GameWorld w;
    w.start(1, 1);
    w.tasks->taskPrefab = nullptr;
    w.tasks->addedtask("Feed the baby");
    EXPECT_EQ(w.rows->childCount(), 0);
    EXPECT_TRUE(w.log.contains("TaskList (TaskManager): taskPrefab is empty"));
}

struct HintWorld : GameWorld {
    LevelObject* driver = nullptr;
    GameObject *cut = nullptr, *fade = nullptr, *steps = nullptr;

    explicit HintWorld(float cutLength) {
        start(1, 1);
        cut = &make("StartCut", nullptr, false);
        fade = &make("Fade", nullptr, false);
        steps = &make("Steps", nullptr, true);
        auto& o = make("Hints", nullptr, false);
        driver = &o.addComponent<LevelObject>();
        driver->hints = {"Pick up the baby", "Wash the baby", "Dress the baby"};
        driver->startCutScene = cut;
        driver->startCutSceneEndTime = cutLength;
        driver->fadeoutfin = fade;
        driver->startFootStep = steps;
        Time::setTimeScale(0); // paused: the driver runs on real time
        o.setActive(true);
    }
};

TEST(HintDriver, FadesAtTwoAndAHalfAndGivesTheFirstHintAtThreeSecondsOfRealTime) {
    HintWorld w(3);
    EXPECT_TRUE(w.cut->activeSelf());
    EXPECT_FALSE(w.steps->activeSelf());
    w.seconds(2.45);
    EXPECT_FALSE(w.fade->activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(w.fade->activeSelf());
    EXPECT_EQ(w.rows->childCount(), 0);
    w.seconds(0.4);
    EXPECT_FALSE(w.steps->activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(w.steps->activeSelf());
    EXPECT_EQ(rowTexts(w), (std::vector<std::string>{"Pick up the baby"}));
}

TEST(HintDriver, ACutSceneShorterThanHalfASecondFadesOutAtOnce) {
    HintWorld w(0.3f);
    EXPECT_TRUE(w.fade->activeSelf());
}

TEST(HintMarker, AddsItsHintWhenItBecomesActive) {
    HintWorld w(0);
    w.seconds(0.1);
    auto& marker = w.make("Marker", nullptr, false);
    marker.addComponent<HintUpdate>().hintIndex = 2;
    marker.setActive(true);
    EXPECT_EQ(rowTexts(w), (std::vector<std::string>{"Pick up the baby", "Dress the baby"}));
    EXPECT_EQ(rowTicks(w), (std::vector<bool>{true, false}));
}

TEST(HintDriver, AHintIndexOutsideTheListIsSkippedWithOneErrorNamingIt) {
    HintWorld w(0);
    w.seconds(0.1);
    w.log.clear();
    for (int bad : {3, -1})
        w.driver->hintUpdate(bad);
    EXPECT_EQ(w.rows->childCount(), 1);
    EXPECT_EQ(w.log.count("Hints (LevelObject): hints[3] is outside the list (the list has "
                          "entries 0..2); no hint is added"),
              1);
    EXPECT_EQ(w.log.count("Hints (LevelObject): hints[-1] is outside the list"), 1);
    w.driver->hintUpdate(1); // the next good hint still goes in
    EXPECT_EQ(w.rows->childCount(), 2);
}

// The task list outlives the level controller here: with the controller gone a hint adds no
// row, and an index outside the list is not even looked at.
TEST(HintDriver, WithoutALevelControllerAHintDoesNothing) {
    GameWorld w;
    w.start(1, 1);
    // Left off, so its own start cut scene puts in no hint.
    auto& driver = w.make("Hints", nullptr, false).addComponent<LevelObject>();
    driver.hints = {"Feed the baby", "Bath the baby"};
    driver.hintUpdate(0);
    EXPECT_EQ(rowTexts(w), (std::vector<std::string>{"Feed the baby"}));
    w.rt.destroy(*w.controller);
    w.seconds(0.1);
    driver.hintUpdate(1);
    driver.hintUpdate(5);
    EXPECT_EQ(rowTexts(w), (std::vector<std::string>{"Feed the baby"}));
    EXPECT_EQ(rowTicks(w), (std::vector<bool>{false}));
    EXPECT_EQ(w.errorCount(), 0);
}

} // namespace
