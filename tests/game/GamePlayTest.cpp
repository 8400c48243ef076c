// The level controller: level start per mode, the hunger meter, the buttons, fail and
// complete with their one-time effects, the pay-out and unlock table, the offers' timings, and
// level numbers that point outside the level lists.
#include "engine/time/Time.h"
#include "game/FeederCollection.h"
#include "game/LevelCompeletPanel.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>
#include <limits>

using namespace engine;
using test::GameWorld;

namespace {

// The scale of 0.5 is set first so that the 1.0 afterwards is visibly the work of level start.
// Levels are indexed by their own number, so level 2 is levels[2], and the same entry of the other
// mode's list must stay off.
TEST(GamePlayStart, ModeOneActivatesTheLevelPlacesThePlayerAndFillsTheMeter) {
    GameWorld w;
    Time::setTimeScale(0.5f);
    w.start(1, 2);
    EXPECT_EQ(GamePlay::instance.get().get(), w.game);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    EXPECT_TRUE(w.levels[2]->activeSelf());
    EXPECT_FALSE(w.levels[1]->activeSelf());
    EXPECT_FALSE(w.levels2[2]->activeSelf());
    EXPECT_EQ(w.player->position(), (Vector3{2, 0, 2}));
    EXPECT_NEAR(w.game->GetSpownPositionY(), 20.0f, 1e-3);
}

TEST(GamePlayStart, ModeTwoUsesTheSecondListAndOtherModesStartNoLevel) {
    GameWorld w;
    w.start(2, 2);
    EXPECT_TRUE(w.levels2[2]->activeSelf());
    EXPECT_FALSE(w.levels[2]->activeSelf());
    EXPECT_NEAR(w.game->GetSpownPositionY(), 20.0f, 1e-3);

    GameWorld other;
    other.start(7, 1);
    // The list can hold null entries, so each one is checked before use.
    for (auto* l : other.levels) {
        if (l) {
            EXPECT_FALSE(l->activeSelf());
        }
    }
    EXPECT_EQ(other.errorCount(), 0);
}

// The added scene is looked up after one frame has run, not straight after start.
TEST(GamePlayStart, TheCompanionSceneIsAddedBesideTheGameplayScene) {
    GameWorld w;
    w.start(1, 1);
    w.driver.runFrames(1);
    EXPECT_NE(w.rt.scenes().findLoadedScene("Companion"), nullptr);
}

// Counts meter ticks frame by frame: the fill changes once per tick.
struct MeterRun {
    // Ticks are counted from 1, so 0 means "has not happened" and runMeter can test the two fields
    // as flags.
    int iconTick = 0, failTick = 0, ticks = 0;
};
// The run ends at the fail panel or after maxFrames, whichever comes first, so a meter that never
// drains cannot hang the test. Ticks are seen as changes of the fill between frames, so two ticks
// within one frame would count as one.
MeterRun runMeter(GameWorld& w, int maxFrames) {
    MeterRun r;
    float last = w.bar->fillAmount();
    for (int f = 0; f < maxFrames && !r.failTick; ++f) {
        w.driver.runFrames(1);
        if (w.bar->fillAmount() != last) {
            last = w.bar->fillAmount();
            ++r.ticks;
            if (!r.iconTick && w.icon->sprite() == w.hangry) r.iconTick = r.ticks;
        }
        // Checked on every frame, not just on a tick, so a panel that appears later than the last
        // change of the fill is still noticed and gets that tick's number.
        if (w.failed->activeSelf()) r.failTick = r.ticks;
    }
    return r;
}

// A full bar that empties in 100 ticks loses about 0.01 a tick. It is near one half after tick 50,
// and the icon turns on the tick after that.
TEST(HungerMeter, WithTheDefaultStepTheIconTurnsAtTick51AndTheLevelFailsAtTick100) {
    GameWorld w;
    w.start(1, 1);
    MeterRun r = runMeter(w, 60 * 60);
    EXPECT_EQ(r.iconTick, 51);
    EXPECT_EQ(r.failTick, 100);
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(HungerMeter, StandsStillWhileStoppedOrFrozenAndDrainsAgainAfter) {
    GameWorld w;
    w.start(1, 1);
    Constant::stopHangerLevel = true;
    w.seconds(5);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    Constant::stopHangerLevel = false;
    Time::setTimeScale(0);
    w.seconds(5);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    Time::setTimeScale(1);
    w.seconds(1.1);
    EXPECT_LT(w.bar->fillAmount(), 1.0f);
}

TEST(HungerMeter, ModeTwoNeverDrains) {
    GameWorld w;
    w.start(2, 1);
    w.seconds(120);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(w.failed->activeSelf());
}

TEST(GamePlayButtons, PauseResumeHomeAndRestartSwitchTimePanelsAndTheMeterHold) {
    GameWorld w;
    // Asking the world for its sound manager is what makes the clicks countable; the next test
    // leaves this call out to cover the buttons without one.
    SoundFxManager& sound = w.soundManager();
    w.start(1, 1);
    w.game->PauseBtnPressed();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(w.pause->activeSelf());
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    w.game->ResumeBtnPressed();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(w.pause->activeSelf());
    EXPECT_FALSE(Constant::stopHangerLevel.get());
    w.game->HomeBtnPressed();
    EXPECT_TRUE(w.loading->activeSelf());
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    // Home has just set the hold, so it is cleared here to show that Restart sets it by itself.
    Constant::stopHangerLevel = false;
    w.game->RestartBtnPressed();
    EXPECT_TRUE(w.restart->activeSelf());
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    EXPECT_EQ(sound.audiosource->plays().size(), 4u); // a click per button
}

TEST(GamePlayButtons, WithoutASoundManagerTheButtonsStillWork) {
    GameWorld w;
    w.start(1, 1);
    w.game->PauseBtnPressed();
    EXPECT_TRUE(w.pause->activeSelf());
    EXPECT_EQ(w.errorCount(), 0);
}

// Level start must not clear the hold. Three seconds is well beyond the 1.1 in which a running
// meter drains visibly.
TEST(GamePlayStart, StopHangerLevelCarriesOverARestart) {
    GameWorld w;
    Constant::stopHangerLevel = true; // as Restart left it
    w.start(1, 1);
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    w.seconds(3);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
}

// The panel's own call arrives while the first LevelComplete is still running. The balance goes
// from 80 to 130; 180 would mean that the nested call paid again, so the one-time effects must
// already be marked as taken when the panel is shown.
TEST(GamePlayComplete, PaysOnceWhenThePanelReentersAndLaterCallsOnlyFreezeAndShow) {
    GameWorld w;
    gameStore().setInt("Fider", 80);
    gameStore().setInt("unlock_levels", 1);
    w.start(1, 1);
    // The complete panel's own component calls LevelComplete again as the panel shows.
    w.complete->addComponent<LevelCompeletPanel>();
    w.game->LevelComplete();
    EXPECT_EQ(w.wallet(), 130);
    EXPECT_EQ(w.win->text(), "50");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Constant::currentLevel.get(), 2);
    // Time is set running again so that the freeze checked below can only come from the second
    // call.
    Time::setTimeScale(1);
    w.game->LevelComplete();
    EXPECT_EQ(w.wallet(), 130);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Constant::currentLevel.get(), 2);
}

// Failing and completing share the same one-time effects, and the first of them uses these up. The
// panels and the freeze are not part of that and still follow each call.
TEST(GamePlayComplete, AFailAfterACompletionShowsTheFailPanelWithoutPayingOrUnlocking) {
    GameWorld w;
    gameStore().setInt("unlock_levels", 1);
    w.start(1, 1);
    w.game->LevelComplete();
    w.game->FailedCalled();
    EXPECT_TRUE(w.failed->activeSelf());
    EXPECT_EQ(w.wallet(), 50);
    w.game->LevelComplete(); // and a completion after a fail still only freezes and shows
    EXPECT_EQ(w.wallet(), 50);
}

// Besides the coins, the advance to the next level is lost too: currentLevel stays at 1.
TEST(GamePlayComplete, FailFirstTakesTheOneTimeEffectsSoALaterCompletionPaysNothing) {
    GameWorld w;
    w.start(1, 1);
    w.game->FailedCalled();
    w.game->LevelComplete();
    EXPECT_TRUE(w.complete->activeSelf());
    EXPECT_EQ(w.wallet(), 0);
    EXPECT_EQ(Constant::currentLevel.get(), 1);
}

struct UnlockCase {
    // Used as the test's name, so it must be unique and made of letters, digits and underscores.
    const char* what;
    // storedUnlock is what the store holds before the level is completed, so a replay is a row
    // where it is above level.
    int mode, level, storedUnlock;
    int unlockAfter, levelAfter;
    // Next leads either to the main menu or to the restart panel, so one flag covers both checks.
    bool nextLoadsMainMenu;
};

class Unlock : public ::testing::TestWithParam<UnlockCase> {};

// Each mode has its own unlock key and its own level number, so both are chosen by mode. The
// arguments 20 and 5 give the two modes their last levels.
TEST_P(Unlock, CompletionStoresTheUnlockAndAdvancesTheLevelNumber) {
    const UnlockCase& c = GetParam();
    GameWorld w;
    const char* key = c.mode == 2 ? "unlock_levels2" : "unlock_levels";
    gameStore().setInt(key, c.storedUnlock);
    w.start(c.mode, c.level, 20, 5);
    w.game->LevelComplete();
    EXPECT_EQ(w.wallet(), 50);
    EXPECT_EQ(gameStore().getInt(key), c.unlockAfter);
    int levelNow = c.mode == 2 ? Constant::currentLevelMode2.get() : Constant::currentLevel.get();
    EXPECT_EQ(levelNow, c.levelAfter);
    w.game->NextBtnPressed();
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    EXPECT_EQ(w.restart->activeSelf(), !c.nextLoadsMainMenu);
    // The scene switch is looked for one frame after the press.
    w.driver.runFrames(1);
    EXPECT_EQ(w.rt.scenes().activeSceneName() == "MainMenu", c.nextLoadsMainMenu);
}

// Completing the newest unlocked level opens the next: level 3 with 3 stored gives 4. A replay of
// level 1 with 4 stored leaves 4 but moves on to level 2. The last level opens nothing, and a
// stored 99 is kept while the level number stays at 20. After the last level mode 1 replays it,
// whereas mode 2 goes to the main menu.
INSTANTIATE_TEST_SUITE_P(
    Table, Unlock,
    ::testing::Values(UnlockCase{"level3_unlocks4", 1, 3, 3, 4, 4, false},
                      UnlockCase{"replay1_keeps_unlock", 1, 1, 4, 4, 2, false},
                      UnlockCase{"level19_unlocks20", 1, 19, 19, 20, 20, false},
                      UnlockCase{"level20_stays20_next_replays", 1, 20, 20, 20, 20, false},
                      UnlockCase{"edited_store_above_total_caps_level", 1, 20, 99, 99, 20, false},
                      UnlockCase{"mode2_level2_unlocks3", 2, 2, 2, 3, 3, false},
                      // Level 4 is not the last: Next plays level 5, only after 5 the menu.
                      UnlockCase{"mode2_level4_next_plays5", 2, 4, 4, 5, 5, false},
                      UnlockCase{"mode2_level5_next_main_menu", 2, 5, 5, 5, 5, true},
                      UnlockCase{"mode2_replay5_next_main_menu", 2, 5, 9, 9, 5, true}),
    [](const auto& param) { return std::string(param.param.what); });

// In mode 0 the 50 coins are still paid, but neither the stored unlock nor the level number moves.
TEST(GamePlayComplete, OtherModesPayWithoutUnlocking) {
    GameWorld w;
    gameStore().setInt("unlock_levels", 2);
    Constant::currentLevel = 1;
    w.start(0, 1);
    w.game->LevelComplete();
    EXPECT_EQ(w.wallet(), 50);
    EXPECT_EQ(gameStore().getInt("unlock_levels"), 2);
    EXPECT_EQ(Constant::currentLevel.get(), 1);
}

TEST(RewardedBonusOffer, RunsOnRealTimeWhileFrozenDialogAtTwoAndAHalfThenFiveToOne) {
    GameWorld w;
    w.start(1, 1);
    // The checks below fall 0.05 seconds either side of a change, so the frames must be no longer
    // than that.
    w.driver.setStep(0.05);
    w.game->LevelComplete();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // The looks at 2.45 and 2.55 seconds bracket the opening at 2.5. Each whole second after that
    // lands just past a change of the number.
    w.seconds(2.45);
    EXPECT_FALSE(w.offer->activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(w.offer->activeSelf());
    EXPECT_EQ(w.timer->text(), "5");
    for (const char* shown : {"4", "3", "2", "1"}) {
        w.seconds(1);
        EXPECT_EQ(w.timer->text(), shown);
    }
    EXPECT_TRUE(w.offer->activeSelf());
    w.seconds(1); // the countdown ends: the request is made and the dialog goes
    EXPECT_FALSE(w.offer->activeSelf());
}

// Declining hides the dialog but does not stop the countdown, which runs on to "1". Its end must
// not bring the dialog back.
TEST(RewardedBonusOffer, DecliningClosesTheDialogAtOnceAndTheCountdownEndsQuietly) {
    GameWorld w;
    w.start(1, 1);
    w.game->LevelComplete();
    w.seconds(3);
    ASSERT_TRUE(w.offer->activeSelf());
    w.game->nothanks();
    EXPECT_FALSE(w.offer->activeSelf());
    w.seconds(10);
    EXPECT_FALSE(w.offer->activeSelf());
    EXPECT_EQ(w.timer->text(), "1");
}

// The amounts run 80 + 50 = 130, doubled to 260, then 100 twice to 460. The win text ignores the
// doubling, and it reads "100" after the second extra reward too, so it is not a running sum.
TEST(Rewards, DoubleCoinsAddsAHundredEachTimeAndTheBonusDoublesTheWholeBalance) {
    GameWorld w;
    gameStore().setInt("Fider", 80);
    w.start(1, 1);
    w.game->LevelComplete(); // 130
    w.game->onRewardGranted();
    EXPECT_EQ(w.wallet(), 260);
    EXPECT_EQ(w.win->text(), "50");
    w.game->onRewardcomplete();
    w.game->onRewardcomplete();
    EXPECT_EQ(w.wallet(), 460);
    EXPECT_EQ(w.win->text(), "100");
}

// Both ways of paying are pushed over the limit: 50 coins on a balance with room for 10, and the
// doubling of 1500000000, which would be 3000000000.
TEST(Rewards, TheBalanceStopsAtItsLargestValueInsteadOfWrappingNegative) {
    GameWorld w;
    int max = std::numeric_limits<int>::max();
    gameStore().setInt("Fider", max - 10);
    w.start(1, 1);
    w.game->LevelComplete();
    EXPECT_EQ(w.wallet(), max);
    gameStore().setInt("Fider", 1'500'000'000);
    w.game->onRewardGranted();
    EXPECT_EQ(w.wallet(), max);
}

// The count reaches the screen through the controller that start set up; the next test takes from
// a world where start was never called.
TEST(Collectables, EachTakenOneIsCountedShownAndItsObjectGoes) {
    GameWorld w;
    w.start(1, 1);
    auto& a = w.part<FeederCollection>("Bottle1");
    auto& b = w.part<FeederCollection>("Bottle2");
    a.callingfromplayer();
    b.callingfromplayer();
    EXPECT_TRUE(w.feeder->activeSelf());
    EXPECT_EQ(w.coins->text(), "2");
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(w.wallet(), 0); // shown only, not paid
}

TEST(Collectables, WithoutAControllerTheCollectableStillGoes) {
    GameWorld w;
    auto& a = w.part<FeederCollection>("Bottle");
    a.callingfromplayer();
    EXPECT_FALSE(a.gameObject().activeSelf());
}

// Level numbers outside the lists: from an edited store, a shortened list, or the gameplay
// scene started without the main menu. One error line names the controller and the number;
// the rest of level start runs.
struct BadLevelCase {
    const char* what;
    int mode, level;
    // The text looked for in the log. The rows for zero and a negative number leave out the range
    // of valid levels.
    const char* logged;
};

class BadLevelNumber : public ::testing::TestWithParam<BadLevelCase> {};

TEST_P(BadLevelNumber, IsSkippedWithOneErrorAndTheRestOfTheStartRuns) {
    const BadLevelCase& c = GetParam();
    GameWorld w;
    // Frozen time makes the 1.0 checked below proof that level start went on after the bad number.
    Time::setTimeScale(0);
    w.start(c.mode, c.level);
    EXPECT_EQ(w.log.count(c.logged), 1) << c.logged;
    // Counting the controller's name as well shows that the bad number caused no second error, for
    // example about a missing spawn position.
    EXPECT_EQ(w.log.count("Controller (GamePlay)"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    for (auto* l : w.levels) {
        if (l) {
            EXPECT_FALSE(l->activeSelf());
        }
    }
    // With no level entry there is no spawn position to read, and the answer is 0.
    EXPECT_EQ(w.game->GetSpownPositionY(), 0.0f);
    w.game->FeederCollection();
    EXPECT_EQ(w.coins->text(), "1");
    // No level to play is no level to fail: the hunger meter does not start.
    w.seconds(3);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(w.failed->activeSelf());
}

// The first valid level is 1 although the lists are indexed from 0, so 0 is refused like a
// negative number. Level 3 exists in mode 1 but is past the end in mode 2, whose list stops at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelNumber,
    ::testing::Values(BadLevelCase{"mode1_beyond", 1, 25,
                                   "level number 25 has no entry in levels (levels are 1..3)"},
                      BadLevelCase{"mode1_zero", 1, 0, "level number 0 has no entry in levels"},
                      BadLevelCase{"mode1_negative", 1, -4,
                                   "level number -4 has no entry in levels"},
                      BadLevelCase{"mode2_beyond", 2, 3,
                                   "level number 3 has no entry in levels2 (levels are 1..2)"}),
    [](const auto& param) { return std::string(param.param.what); });

TEST(BadLevelData, AnEmptyLevelEntryIsSkippedAndNamed) {
    GameWorld w;
    w.start(1, 1);
    w.game->levels.push_back(levelSpown{}); // level 4: an entry left empty in the scene
    Constant::currentLevel = 4;
    // Switching the controller off and on runs level start again, now with level 4. The log is
    // cleared between the two so that the counts cover the second start alone.
    w.controller->setActive(false);
    w.log.clear();
    w.controller->setActive(true); // level start again
    EXPECT_EQ(w.log.count("Controller (GamePlay): levels[4].Levelobject is empty"), 1);
    EXPECT_EQ(w.log.count("levels[4].levelSpownPosition is empty; the player is not moved"), 1);
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    w.seconds(1.1);
    // An empty entry differs from a missing one here: the number is inside the list, so the level
    // counts as started and can be failed.
    EXPECT_LT(w.bar->fillAmount(), 1.0f); // the meter runs as in any mode-1 level
}

} // namespace
