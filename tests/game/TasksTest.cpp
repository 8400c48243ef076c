// The task controller: reports counted after their own waits of game time, completion at the
// total (once), the action button of tickTrue levels and of count_to_on, the opening cut scene
// on real time, and one live controller at a time.
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/LevelModel2.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using test::GameWorld;

namespace {

struct TaskWorld : GameWorld {
    LevelModel2* tasks = nullptr;
    Button* button = nullptr;

    TaskWorld() {
        gameStore().setInt("unlock_levels", 1);
        start(1, 1);
        auto& buttonObject = make("Action", nullptr, false);
        button = &buttonObject.addComponent<Button>();
        buttonObject.addComponent<Image>().setRaycastTarget(false);
        button->setInteractable(false);
        auto& o = make("Tasks", levels[1], false);
        tasks = &o.addComponent<LevelModel2>();
        tasks->total_tasks = 3;
        tasks->ButtonToInteract = button;
        o.setActive(true);
    }
};

TEST(TaskCounter, ReportsWithWaitsZeroTwoOneCompleteOnceWhenTheLastWaitEnds) {
    TaskWorld w;
    w.tasks->Task_Counter(0);
    w.tasks->Task_Counter(2);
    w.tasks->Task_Counter(1);
    w.seconds(0.1);
    EXPECT_EQ(w.tasks->task_counter, 1);
    w.seconds(1.0);
    EXPECT_EQ(w.tasks->task_counter, 2);
    EXPECT_FALSE(w.complete->activeSelf());
    w.seconds(0.95);
    EXPECT_EQ(w.tasks->task_counter, 3);
    EXPECT_TRUE(w.complete->activeSelf());
    EXPECT_EQ(w.wallet(), 50);
    // Beyond the total, with the panel hidden and time running again: the report completes
    // again, which shows the panel and freezes time, and pays nothing more.
    w.complete->setActive(false);
    Time::setTimeScale(1);
    w.tasks->Task_Counter(0);
    w.seconds(0.1);
    EXPECT_EQ(w.tasks->task_counter, 4);
    EXPECT_TRUE(w.complete->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(w.wallet(), 50);
}

// A level's props going off with the level (switched off, or its scene unloaded) report through
// their event lists: a controller that is off counts nothing and logs no fault.
TEST(TaskCounter, AReportWhileTheLevelIsOffIsNotCounted) {
    TaskWorld w;
    w.levels[1]->setActive(false);
    w.tasks->Task_Counter(0);
    w.levels[1]->setActive(true);
    w.seconds(0.1);
    EXPECT_EQ(w.tasks->task_counter, 0);
    EXPECT_FALSE(w.complete->activeSelf());
}

TEST(TaskCounter, AWaitStandsStillWhileTheGameIsPaused) {
    TaskWorld w;
    w.tasks->Task_Counter(1);
    w.seconds(0.5);
    w.game->PauseBtnPressed();
    w.seconds(5);
    EXPECT_EQ(w.tasks->task_counter, 0);
    w.game->ResumeBtnPressed();
    w.seconds(0.6);
    EXPECT_EQ(w.tasks->task_counter, 1);
}

TEST(TaskCounter, TickTrueShowsTheButtonAtTheTotalInsteadOfCompleting) {
    TaskWorld w;
    w.tasks->tickTrue = true;
    for (int k = 0; k < 3; ++k)
        w.tasks->Task_Counter(0);
    w.seconds(0.1);
    EXPECT_TRUE(w.button->gameObject().activeSelf());
    EXPECT_FALSE(w.complete->activeSelf());
    w.button->gameObject().setActive(false);
    w.tasks->Task_Counter(0); // a fourth report shows nothing new
    w.seconds(0.1);
    EXPECT_FALSE(w.button->gameObject().activeSelf());
    EXPECT_FALSE(w.complete->activeSelf());
}

TEST(TaskCounter, CountToOnMakesTheButtonUsableOnTheSecondReportNotBefore) {
    TaskWorld w;
    w.tasks->count_to_on = 2;
    w.tasks->isButtonOn = true;
    w.tasks->Task_Counter(0);
    w.seconds(0.1);
    EXPECT_FALSE(w.button->interactable());
    w.tasks->Task_Counter(0);
    w.seconds(0.1);
    EXPECT_TRUE(w.button->interactable());
    EXPECT_TRUE(w.button->image()->raycastTarget());
}

TEST(TaskCounter, CountToOnWithoutIsButtonOnLeavesTheButtonAlone) {
    TaskWorld w;
    w.tasks->count_to_on = 1;
    w.tasks->Task_Counter(0);
    w.seconds(0.1);
    EXPECT_EQ(w.tasks->task_counter, 1); // the count did reach count_to_on
    EXPECT_FALSE(w.button->interactable());
    EXPECT_FALSE(w.button->image()->raycastTarget());
}

TEST(TaskController, OnActivationRunsItsEventsThenTheCutSceneOnRealTimeThenTheCanvas) {
    GameWorld w;
    w.start(1, 1);
    auto& cut = w.make("Cut", nullptr, false);
    auto& canvas = w.make("LevelCanvas", nullptr, false);
    auto& o = w.make("Tasks", nullptr, false);
    auto& tasks = o.addComponent<LevelModel2>();
    tasks.CutScene = &cut;
    tasks.cutSceneDuration = 2;
    tasks.Canvas = &canvas;
    int calls = 0;
    tasks.OtherFunctions.addListener([&] { ++calls; });
    Time::setTimeScale(0);
    o.setActive(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cut.activeSelf());
    EXPECT_FALSE(canvas.activeSelf());
    w.seconds(1.9);
    EXPECT_TRUE(cut.activeSelf());
    w.seconds(0.2);
    EXPECT_FALSE(cut.activeSelf());
    EXPECT_TRUE(canvas.activeSelf());
    tasks.CallOtherFunctions();
    EXPECT_EQ(calls, 2);
}

TEST(TaskController, WithoutACutSceneTheCanvasShowsAtOnce) {
    GameWorld w;
    auto& canvas = w.make("LevelCanvas", nullptr, false);
    auto& o = w.make("Tasks", nullptr, false);
    o.addComponent<LevelModel2>().Canvas = &canvas;
    o.setActive(true);
    EXPECT_TRUE(canvas.activeSelf());
}

TEST(TaskController, ANewControllerReplacesTheOldOne) {
    GameWorld w;
    auto& first = w.part<LevelModel2>("First");
    auto& second = w.part<LevelModel2>("Second");
    EXPECT_EQ(LevelModel2::_instance.get().get(), &second);
    Ref<LevelModel2> old(&first);
    w.driver.runFrames(1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(w.rt.findByPath("First") != nullptr); // only the component goes
}

TEST(TaskCounter, WithoutALevelControllerReachingTheTotalDoesNothingElse) {
    GameWorld w;
    auto& tasks = w.part<LevelModel2>("Tasks");
    tasks.total_tasks = 1;
    tasks.Task_Counter(0);
    w.seconds(0.1);
    EXPECT_EQ(tasks.task_counter, 1);
    EXPECT_EQ(w.errorCount(), 0);
}

} // namespace
