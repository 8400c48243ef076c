// The main menu and its selection screens: menu start, the flow of the panels and the back
// buttons, picking a level in either mode, the level locks from the unlock keys, the tabs of the
// character panel, the link buttons, and scene lists that do not fit the levels.
#include "game/mainMenu.h"

#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "game/LevelSelection.h"
#include "game/characterSelection.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using test::GameWorld;

namespace {

// A level panel with `buttons` button/lock pairs after entry 0, as a scene would lay it out.
struct LevelPanel {
    GameObject* panel = nullptr;
    LevelSelection* selection = nullptr;
    // Both lists are indexed by level number, with null in slot 0. The selection's own lists hold
    // real objects there, so loops over these two start at 1.
    std::vector<GameObject*> usable{nullptr}, locked{nullptr};
};

// The member initialisers call make(), which works because the GameWorld base is complete by then.
// They run in declaration order, so menuObject has to stay above menu. Everything starts switched
// off, and nothing of the menu runs before open().
struct MenuWorld : GameWorld {
    GameObject& title = make("Title", nullptr, false);
    GameObject& character = make("Character", nullptr, false);
    GameObject& mode = make("Mode", nullptr, false);
    // Twenty buttons match the level count the shorter-list test expects for mode 1. A panel with
    // fewer would log an error and upset the tests that expect none.
    LevelPanel levels1 = levelPanel("Levels1", 20);
    LevelPanel levels2 = levelPanel("Levels2", 5);
    GameObject& loading = make("Loading", nullptr, false);
    GameObject& menuObject = make("Menu", nullptr, false);
    mainMenu& menu = menuObject.addComponent<mainMenu>();

    MenuWorld() {
        menu.mainmenuPanel = &title;
        menu.charcterPanel = &character;
        menu.ModeSelection = &mode;
        menu.LevelSelection = levels1.panel;
        menu.LevelSelection2 = levels2.panel;
        menu.loadingPanel = &loading;
    }
    // Activating the object is what runs the menu's start, so stored keys, time scale and panel
    // states have to be prepared before this call.
    void open() { menuObject.setActive(true); }

    LevelPanel levelPanel(const std::string& name, int buttons) {
        LevelPanel p;
        p.panel = &make(name, nullptr, false);
        p.selection = &p.panel->addComponent<LevelSelection>();
        // Entry 0 is an object too, so a test can see that it is never switched.
        for (int i = 0; i <= buttons; ++i) {
            GameObject& u = make("Level" + std::to_string(i), p.panel, false);
            GameObject& l = make("Locked" + std::to_string(i), p.panel, false);
            p.selection->unlockLevels.emplace_back(&u);
            p.selection->lockedLevels.emplace_back(&l);
            // Entry 0 goes into the selection's lists but not into usable and locked, which
            // already have their null slot.
            if (i > 0) {
                p.usable.push_back(&u);
                p.locked.push_back(&l);
            }
        }
        return p;
    }

    /// The panels that are active, in the order offallPanels lists them.
    std::vector<std::string> shown() const {
        std::vector<std::string> names;
        // Looks at each panel's own flag. The fixed order makes the result comparable with a plain
        // list, so two open panels read as "Levels1", "Mode" whichever was opened first.
        for (GameObject* o : {&title, &character, &loading, levels1.panel, levels2.panel, &mode})
            if (o->activeSelf()) names.push_back(o->name());
        return names;
    }
};

using Names = std::vector<std::string>;

TEST(MainMenuStart, ResetsTimeRunsTheDefaultsAndShowsOnlyTheTitle) {
    MenuWorld w;
    // Two panels are left on beforehand, so the check for the title alone proves that the start
    // also closes panels.
    w.character.setActive(true);
    w.loading.setActive(true);
    Time::setTimeScale(0); // left frozen by a result screen
    w.open();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(w.shown(), Names{"Title"});
    // The store starts without these keys; the menu's start writes them, which gives one unlocked
    // level in each mode.
    EXPECT_EQ(gameStore().getInt("unlock_levels"), 1);
    EXPECT_EQ(gameStore().getInt("unlock_levels2"), 1);
    EXPECT_TRUE(gameStore().hasKey("Fider"));
    EXPECT_TRUE(gameStore().hasKey("Diaper1"));
    // The mode has no default here: it is written when a mode button is pressed.
    EXPECT_FALSE(gameStore().hasKey("ModeNum"));
    EXPECT_EQ(w.errorCount(), 0); // no hub: the banner step is skipped quietly
    // Half a second of frames gives anything the menu put off a chance to run and log.
    w.seconds(0.5);
    EXPECT_EQ(w.errorCount(), 0);
}

TEST(MainMenuFlow, ForwardToTheLoadingPanelAndBackOneStepAtATime) {
    MenuWorld w;
    SoundFxManager& sound = w.soundManager();
    w.open();
    w.menu.PlaybtnPressed();
    EXPECT_EQ(w.shown(), Names{"Character"});
    w.menu.characterPlaybtnpressed();
    EXPECT_EQ(w.shown(), Names{"Mode"});
    w.menu.Mode_SelectionBtn(1);
    EXPECT_EQ(gameStore().getInt("ModeNum"), 1);
    EXPECT_EQ(w.shown(), (Names{"Levels1", "Mode"})); // opens over the mode panel
    // The same handler closes the level panel of either mode and leaves the mode panel showing.
    w.menu.backLevelSelecion();
    EXPECT_EQ(w.shown(), Names{"Mode"});
    w.menu.Mode_SelectionBtn(2);
    EXPECT_EQ(w.shown(), (Names{"Levels2", "Mode"}));
    w.menu.backLevelSelecion();
    w.menu.backModeSel();
    EXPECT_EQ(w.shown(), Names{"Character"});
    w.menu.backcharSelection();
    EXPECT_EQ(w.shown(), Names{"Title"});
    // Every button but the mode buttons clicks: two forward, three back.
    EXPECT_EQ(sound.audiosource->plays().size(), 6u);
}

TEST(MainMenuFlow, AModeOtherThanOneOrTwoIsStoredAndOpensNothing) {
    MenuWorld w;
    w.open();
    w.menu.characterPlaybtnpressed();
    w.menu.Mode_SelectionBtn(3);
    EXPECT_EQ(gameStore().getInt("ModeNum"), 3);
    EXPECT_EQ(w.shown(), Names{"Mode"});
}

TEST(MainMenuLevelPick, SetsTheModesLevelNumberAndOpensOnlyTheLoadingPanel) {
    MenuWorld w;
    SoundFxManager& sound = w.soundManager();
    // Two different numbers are set beforehand, so a pick that wrote to the other mode's level
    // would show.
    Constant::currentLevel = 9;
    Constant::currentLevelMode2 = 2;
    w.open();
    w.menu.Mode_SelectionBtn(2);
    w.menu.LevelSelection2BtnPressed(4);
    EXPECT_EQ(Constant::currentLevelMode2.get(), 4);
    EXPECT_EQ(Constant::currentLevel.get(), 9);
    EXPECT_EQ(w.shown(), Names{"Loading"});

    w.menu.backLevelSelecion();
    w.menu.Mode_SelectionBtn(1);
    w.menu.LevelSelectionBtnPressed(12);
    EXPECT_EQ(Constant::currentLevel.get(), 12);
    EXPECT_EQ(Constant::currentLevelMode2.get(), 4);
    EXPECT_EQ(w.shown(), Names{"Loading"});
    // The two level picks and the back button click; the two mode buttons add nothing.
    EXPECT_EQ(sound.audiosource->plays().size(), 3u);
}

// Level locks: (mode, stored unlock level or -1 for a fresh store, usable buttons expected).
struct LockCase {
    int mode;
    int unlocked;
    int usable;
};
// The world is built inside the test and not in the fixture, because the unlock key has to be
// stored before the menu opens.
class LevelLocks : public testing::TestWithParam<LockCase> {};

TEST_P(LevelLocks, ButtonsUpToTheUnlockedLevelAreUsableTheRestLocked) {
    const LockCase c = GetParam();
    MenuWorld w;
    // With -1 the key is left out, and the menu's start then supplies 1, which is why those cases
    // expect one usable button.
    if (c.unlocked >= 0)
        gameStore().setInt(c.mode == 1 ? "unlock_levels" : "unlock_levels2", c.unlocked);
    // Entry 0 keeps whatever the scene gave it.
    LevelPanel& p = c.mode == 1 ? w.levels1 : w.levels2;
    // Makes entry 0 the reverse of what the rule would give it: level 0 is below any unlocked
    // level, so a loop starting at 0 would turn this lock off and the button on.
    p.selection->lockedLevels[0]->setActive(true);
    w.open();
    w.menu.characterPlaybtnpressed();
    // Pressing the mode button stores the mode and then opens the panel, which reads the unlock
    // key for that mode as it becomes active.
    w.menu.Mode_SelectionBtn(c.mode);
    for (std::size_t n = 1; n < p.usable.size(); ++n) {
        // With 7 unlocked, levels 1 to 7 show the button and hide the lock, and levels 8 to 20 the
        // other way round.
        bool usable = static_cast<int>(n) <= c.usable;
        EXPECT_EQ(p.usable[n]->activeSelf(), usable) << "level " << n;
        EXPECT_EQ(p.locked[n]->activeSelf(), !usable) << "level " << n;
    }
    EXPECT_FALSE(p.selection->unlockLevels[0]->activeSelf());
    EXPECT_TRUE(p.selection->lockedLevels[0]->activeSelf());
    EXPECT_EQ(w.errorCount(), 0);
}

// Covers the default, a value in the middle, and for mode 1 the full list of 20, where no lock
// remains.
INSTANTIATE_TEST_SUITE_P(FreshStoreAndProgress, LevelLocks,
                         testing::Values(LockCase{1, -1, 1}, LockCase{1, 7, 7}, LockCase{1, 20, 20},
                                         LockCase{2, -1, 1}, LockCase{2, 3, 3}));

TEST(LevelSelection, EachOpeningRereadsTheKeyAndAnUnknownModeKeepsTheLastReading) {
    MenuWorld w;
    gameStore().setInt("unlock_levels", 3);
    // The panel is opened directly, without the menu, so the test has to store the mode itself.
    gameStore().setInt("ModeNum", 1);
    w.levels1.panel->setActive(true);
    EXPECT_TRUE(w.levels1.usable[3]->activeSelf());
    EXPECT_FALSE(w.levels1.usable[4]->activeSelf());

    // The key changes while the panel is closed; the new value has an effect only because opening
    // reads it again.
    w.levels1.panel->setActive(false);
    gameStore().setInt("unlock_levels", 5);
    w.levels1.panel->setActive(true);
    EXPECT_TRUE(w.levels1.usable[5]->activeSelf());

    w.levels1.panel->setActive(false);
    gameStore().setInt("unlock_levels", 9);
    // Mode 0 selects neither key, so the 9 just stored is not read and the earlier 5 still
    // decides: level 5 is usable and level 6 is not.
    gameStore().setInt("ModeNum", 0);
    w.levels1.panel->setActive(true);
    EXPECT_TRUE(w.levels1.usable[5]->activeSelf());
    EXPECT_FALSE(w.levels1.usable[6]->activeSelf());
}

TEST(LevelSelection, AButtonListShorterThanTheLevelCountLogsOneLineAndSwitchesTheRest) {
    MenuWorld w;
    gameStore().setInt("unlock_levels", 2);
    gameStore().setInt("ModeNum", 1);
    LevelSelection& s = *w.levels1.selection;
    s.unlockLevels.resize(5);    // buttons for levels 1..4 of 20
    s.lockedLevels.resize(3);    // and locked looks for 1..2 only
    s.unlockLevels[3] = nullptr; // an empty entry is skipped without a word
    w.levels1.panel->setActive(true);
    // Two errors are required before the records are read by index. The empty entry at 3 adds
    // none.
    ASSERT_EQ(w.errorCount(), 2);
    auto records = w.log.records();
    EXPECT_NE(records[0].text.find("unlockLevels has buttons for levels 1..4 but mode 1 has 20 "
                                   "levels; levels 5..20 have no button"),
              std::string::npos)
        << records[0].text;
    EXPECT_NE(records[0].text.find("Levels1 (LevelSelection)"), std::string::npos);
    EXPECT_NE(records[1].text.find("lockedLevels has 3 entries but unlockLevels has 5"),
              std::string::npos)
        << records[1].text;
    // The entries that do exist are still switched. With 2 unlocked, level 2 shows its button and
    // loses its lock, and level 4, which has a button but no lock entry, is off.
    EXPECT_TRUE(w.levels1.usable[2]->activeSelf());
    EXPECT_FALSE(w.levels1.locked[2]->activeSelf());
    EXPECT_FALSE(w.levels1.usable[4]->activeSelf());
    EXPECT_FALSE(w.levels1.locked[1]->activeSelf());
}

// Tabs count from 0, so the default of four gives tabs 0 to 3. All pages and markers start with
// their own flag on, which means that opening has to switch the unselected ones off.
struct TabWorld : GameWorld {
    GameObject& switcherObject = make("Tabs", nullptr, false);
    characterSelection& tabs = switcherObject.addComponent<characterSelection>();
    std::vector<GameObject*> pages, markers;

    explicit TabWorld(int count = 4) {
        for (int i = 0; i < count; ++i) {
            pages.push_back(&make("Page" + std::to_string(i), &switcherObject));
            markers.push_back(&make("Marker" + std::to_string(i), &switcherObject));
            tabs.panels.emplace_back(pages.back());
            tabs.activeImages.emplace_back(markers.back());
        }
    }
    // A tab counts as selected when its page and its marker are both on; -1 means there is none.
    // If several qualify the last one wins, so the tests also check activePages() to notice extra
    // pages.
    int selected() const {
        int found = -1;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->activeSelf() && markers[i]->activeSelf()) found = static_cast<int>(i);
        return found;
    }
    int activePages() const {
        int n = 0;
        for (GameObject* p : pages)
            n += p->activeSelf();
        return n;
    }
};

TEST(CharacterTabs, OpeningSelectsTabOneAndATabButtonSwitchesToItsTab) {
    TabWorld w;
    w.switcherObject.setActive(true);
    EXPECT_EQ(w.selected(), 1);
    EXPECT_EQ(w.activePages(), 1);
    w.tabs.Panelbtnpressed(3);
    EXPECT_EQ(w.selected(), 3);
    EXPECT_EQ(w.activePages(), 1);
    // Closing and reopening drops the choice of tab 3 and goes back to tab 1.
    w.switcherObject.setActive(false);
    w.switcherObject.setActive(true);
    EXPECT_EQ(w.selected(), 1);
}

TEST(CharacterTabs, ATabWithoutAMarkerIsLeftAloneAndABadTabNumberKeepsTheCurrentTab) {
    TabWorld w;
    // A tab without a marker is skipped as a whole, so its page keeps the state the scene gave it,
    // here on.
    w.tabs.activeImages[2] = nullptr;
    w.switcherObject.setActive(true);
    EXPECT_TRUE(w.pages[2]->activeSelf()); // never switched off: it has no marker
    EXPECT_EQ(w.errorCount(), 0);
    w.tabs.Panelbtnpressed(7);
    EXPECT_TRUE(w.pages[1]->activeSelf()); // tab 1 stays selected
    EXPECT_TRUE(w.markers[1]->activeSelf());
    // Page 1, which is selected, and page 2, which is never touched. The refused tab number 7
    // switched nothing off.
    EXPECT_EQ(w.activePages(), 2);
    ASSERT_EQ(w.errorCount(), 1);
    EXPECT_NE(w.log.records()[0].text.find("panels[7] is outside the list"), std::string::npos);
}

TEST(MainMenuLinks, TheStorePageOpensEmptyAddressesOpenNothingOthersAreRefused) {
    MenuWorld w;
    w.open();
    // A reference to the application's own list, so each later size check sees the presses made
    // since.
    auto& opened = w.rt.application().openedUrls;
    w.menu.RateusbtnPressed();
    ASSERT_EQ(opened.size(), 1u);
    // The store page address has a usable default, while the other two start out empty and so open
    // nothing and log nothing.
    EXPECT_EQ(opened[0], w.menu.storePageURL);
    w.menu.MoregamebtnPressed();
    w.menu.PrivacybtnPressed();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(w.errorCount(), 0);
    w.menu.privacyPolicyURL = "file:///etc/passwd";
    w.menu.PrivacybtnPressed();
    EXPECT_EQ(opened.size(), 1u);
    // The refused address is not added to the list and leaves one error.
    EXPECT_EQ(w.errorCount(), 1);
    w.menu.moreGamesURL = "https://example.org/games";
    w.menu.MoregamebtnPressed();
    // A proper web address set afterwards opens normally, so the earlier refusal has no lasting
    // effect.
    EXPECT_EQ(opened.back(), "https://example.org/games");
}

} // namespace
