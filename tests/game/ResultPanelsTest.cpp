// Level result panels without the service hub: the complete panel completing the level once,
// the countdown offer's count and close, declining it, and the value display.
#include "engine/time/Time.h"
#include "game/LevelCompeletPanel.h"
#include "game/RewardedInterPanel.h"
#include "game/Show_Value.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(CompletePanel, ShowingItCompletesTheLevelOnceHoweverOftenItIsShown) {
    test::GameWorld w;
    GamePlay& game = w.start(1, 1);
    // A child of the controller's complete panel, but switched off itself. LevelComplete opening
    // the parent does not show it, so the component first runs at the explicit setActive below.
    auto& panel = w.make("Shown", w.complete, false);
    panel.addComponent<LevelCompeletPanel>();
    game.LevelComplete(); // the controller opens the complete panel itself
    EXPECT_EQ(w.wallet(), 50);
    panel.setActive(true);
    panel.setActive(false);
    panel.setActive(true);
    // The 50 coins came from the controller's own completion. An unchanged wallet after two more
    // showings proves that neither paid the level again.
    EXPECT_EQ(w.wallet(), 50);
    EXPECT_EQ(Constant::currentLevel, 2);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

TEST(CompletePanel, ShownBeforeTheControllerCompletesItCompletesTheLevel) {
    test::GameWorld w;
    w.start(1, 1);
    // Has no parent, so showing it does not open the controller's complete panel. That panel being
    // active at the end shows that the component ran the controller's completion.
    auto& panel = w.make("Shown", nullptr, false);
    panel.addComponent<LevelCompeletPanel>();
    panel.setActive(true);
    EXPECT_EQ(w.wallet(), 50);
    EXPECT_TRUE(w.complete->activeSelf());
}

// The world is made without start, so there is no level controller to complete. Showing the panel
// must then pay nothing and log no error.
TEST(CompletePanel, WithoutAControllerDoesNothing) {
    test::GameWorld w;
    auto& panel = w.make("Shown", nullptr, false);
    panel.addComponent<LevelCompeletPanel>();
    panel.setActive(true);
    EXPECT_EQ(w.wallet(), 0);
    EXPECT_EQ(w.errorCount(), 0);
}

// Plain pointers into objects owned by the test world, valid only while that world lives.
struct Offer {
    engine::GameObject* panel = nullptr;
    RewardedInterPanel* offer = nullptr;
    engine::Text* count = nullptr;
};

// Builds the offer closed, so a test can set fields before the count starts at the opening. Only
// the count text is wired, and RewardMsg stays unset.
Offer makeOffer(test::GameWorld& w) {
    Offer o;
    o.panel = &w.make("Offer", nullptr, false);
    o.offer = &o.panel->addComponent<RewardedInterPanel>();
    o.count = &w.part<engine::Text>("Count", o.panel);
    o.offer->msg = o.count;
    return o;
}

/// The countdown's texts half a second into each second of real time from the opening.
std::vector<std::string> countdown(test::GameWorld& w, const Offer& o, int seconds) {
    std::vector<std::string> shown;
    // Call this right after opening the panel. The half second puts each sample midway between two
    // ticks, so small frame errors cannot change the text read. For seconds = 5 it takes six
    // samples, at 0.5 s to 5.5 s, and returns at 6.5 s.
    w.seconds(0.5);
    for (int s = 0; s <= seconds; ++s) {
        // The active state is checked first because a closed panel's text keeps its last number
        // and would look like a running count.
        shown.push_back(o.panel->activeSelf() ? o.count->text() : "closed");
        w.seconds(1);
    }
    return shown;
}

TEST(CountdownOffer, CountsFiveToOneOnRealTimeThenClosesAndCountsAgainWhenReopened) {
    test::GameWorld w;
    Offer o = makeOffer(w);
    EXPECT_TRUE(o.offer->NothankAd);
    // Game time stands still for the whole test, so the count can only advance on real time.
    engine::Time::setTimeScale(0);
    o.panel->setActive(true);
    using V = std::vector<std::string>;
    EXPECT_EQ(countdown(w, o, 5), (V{"5", "4", "3", "2", "1", "closed"}));
    o.panel->setActive(true);
    EXPECT_EQ(countdown(w, o, 5), (V{"5", "4", "3", "2", "1", "closed"}));
}

TEST(CountdownOffer, ClosedMidCountItStartsFromFiveAtTheNextOpening) {
    test::GameWorld w;
    Offer o = makeOffer(w);
    o.panel->setActive(true);
    // The text shows 5, then 4 from 1 s and 3 from 2 s, so at 2.5 s it reads 3.
    w.seconds(2.5);
    EXPECT_EQ(o.count->text(), "3");
    o.panel->setActive(false); // closed by something else: the count ends
    w.seconds(3);
    EXPECT_EQ(o.count->text(), "3");
    o.panel->setActive(true);
    using V = std::vector<std::string>;
    EXPECT_EQ(countdown(w, o, 5), (V{"5", "4", "3", "2", "1", "closed"}));
}

TEST(CountdownOffer, DecliningEndsTheCountAndTheNextOpeningStartsFromFive) {
    test::GameWorld w;
    Offer o = makeOffer(w);
    // Declining then asks for no interstitial, which suits a world without the hub. The error
    // count at the end confirms that the decline passed quietly.
    o.offer->NothankAd = false;
    o.panel->setActive(true);
    w.seconds(2.5);
    o.offer->Nothanks();
    EXPECT_FALSE(o.panel->activeSelf());
    w.seconds(5);
    EXPECT_EQ(o.count->text(), "3");
    o.panel->setActive(true);
    // Read with no time run in between: the opening itself writes the 5, without waiting for the
    // first tick.
    EXPECT_EQ(o.count->text(), "5");
    EXPECT_EQ(w.errorCount(), 0);
}

TEST(ValueDisplay, ShowsTheChosenStoredValueWhenShownAndWhenAsked) {
    test::GameWorld w;
    auto& holder = w.make("Value", nullptr, false);
    auto& value = holder.addComponent<Show_Value>();
    value.showValue = PlayerPrefsNames::Fider;
    value.show_txt = &w.part<engine::Text>("Label", &holder);
    holder.setActive(true);
    EXPECT_EQ(value.show_txt->text(), "0");
    // Saving does not refresh the label. It keeps 0 until SetGameStates is called or the object is
    // shown again, and both ways are checked below.
    Constant::SavePlayerPrefs(PlayerPrefsNames::Fider, 130);
    EXPECT_EQ(value.show_txt->text(), "0");
    value.SetGameStates();
    EXPECT_EQ(value.show_txt->text(), "130");
    value.showValue = PlayerPrefsNames::unlock_levels2;
    Constant::SavePlayerPrefs(PlayerPrefsNames::unlock_levels2, 3);
    holder.setActive(false);
    holder.setActive(true);
    EXPECT_EQ(value.show_txt->text(), "3");
}

} // namespace
