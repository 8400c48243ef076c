// Coins on screens without the service hub: the not-enough-coins panel's reward and its
// no-network notice, and the coin counter's count-up, rewards, pending doubling and the rule
// that the newest counter is the only one.
#include "engine/animation/Animator.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "game/Show_Value.h"
#include "game/Store.h"
#include "game/coins_handler.h"
#include "game/notEnoughCoins.h"
#include "tests/game/MenusWorld.h"

#include <gtest/gtest.h>

namespace {

// Plain pointers into the objects that makePanel builds in a MenusWorld. They own nothing here, so
// a CoinsPanel is used beside the world it came from.
struct CoinsPanel {
    engine::GameObject* panel = nullptr;
    notEnoughCoins* coins = nullptr;
    engine::GameObject* noInternet = nullptr;
    engine::Text *own = nullptr, *parent = nullptr;
    engine::Animator* animator = nullptr;
};

// The panel is made with false as its last argument, and all its references are filled in before a
// test calls setActive(true), so whatever the component does on opening finds its fields set. The
// Animator sits on the same object as the panel's own coin text.
CoinsPanel makePanel(menutest::MenusWorld& w) {
    CoinsPanel p;
    auto& screen = w.make("Shop");
    p.parent = &w.part<engine::Text>("Coins", &screen);
    p.panel = &w.make("NotEnough", &screen, false);
    p.coins = &p.panel->addComponent<notEnoughCoins>();
    p.noInternet = &w.make("NoInternet", p.panel);
    p.own = &w.part<engine::Text>("CoinText", p.panel);
    p.animator = &p.own->gameObject().addComponent<engine::Animator>();
    p.coins->NoInternetAvailable = p.noInternet;
    p.coins->coinTxt = p.own;
    p.coins->parentCoinsTxt = p.parent;
    return p;
}

// Neither the animator nor the notice is switched off by makePanel, so both being off after
// setActive(true) is the work of opening the panel.
TEST(NotEnoughCoins, OpeningStopsTheCoinAnimatorAndHidesTheNotice) {
    menutest::MenusWorld w;
    CoinsPanel p = makePanel(w);
    p.panel->setActive(true);
    EXPECT_FALSE(p.animator->enabled());
    EXPECT_FALSE(p.noInternet->activeSelf());
}

// The video's completion is called directly, without pressing the reward button first. The one
// sound counted therefore belongs to the close; in real use it follows the click of the button.
TEST(NotEnoughCoins, TheRewardAddsFiveShowsItEverywhereAndClosesWithASecondClick) {
    menutest::MenusWorld w;
    auto& sound = *w.soundManager().audiosource;
    CoinsPanel p = makePanel(w);
    auto& display = w.make("Balance");
    auto& value = display.addComponent<Show_Value>();
    value.showValue = PlayerPrefsNames::Fider;
    value.show_txt = &w.part<engine::Text>("Label", &display);
    // The key has not been written yet, so the display reads a missing balance as 0. Doing this
    // before the reward shows that the later "5" came from the reward refreshing the display.
    value.SetGameStates();
    EXPECT_EQ(value.show_txt->text(), "0");
    p.panel->setActive(true);

    p.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("Fider"), 5);
    EXPECT_EQ(p.own->text(), "5");
    EXPECT_EQ(p.parent->text(), "5");
    EXPECT_EQ(value.show_txt->text(), "5");
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_EQ(sound.plays().size(), 1u);

    // This is the largest 32-bit int, so there is no room for the five coins and a plain addition
    // would overflow.
    gameStore().setInt("Fider", 2147483647);
    p.panel->setActive(true);
    p.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("Fider"), 2147483647); // held at the top, never negative
}

TEST(NotEnoughCoins, WithoutNetworkTheRewardButtonShowsTheNoticeAndGrantsNothing) {
    menutest::MenusWorld w;
    auto& sound = *w.soundManager().audiosource;
    CoinsPanel p = makePanel(w);
    p.panel->setActive(true);
    engine::Application::setInternetReachability(engine::NetworkReachability::NotReachable);
    p.coins->GetRewerdpressed();
    EXPECT_TRUE(p.noInternet->activeSelf());
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_TRUE(w.log.contains("no internet connection"));
    EXPECT_EQ(gameStore().getInt("Fider"), 0);
    EXPECT_EQ(sound.plays().size(), 1u);

    // With the network back but no service hub, the button only clicks.
    engine::Application::setInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Going back and opening again gives the second press a freshly opened panel, so a notice seen
    // afterwards could not be left over from the first press. The three sounds at the end are the
    // first press, the back button and the second press.
    p.coins->backbtnPressed();
    p.panel->setActive(true);
    p.coins->GetRewerdpressed();
    EXPECT_FALSE(p.noInternet->activeSelf());
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_EQ(sound.plays().size(), 3u);
}

// Like CoinsPanel, this only points at what makeCounter built in the world.
struct Counter {
    engine::GameObject* object = nullptr;
    coins_handler* coins = nullptr;
    engine::Text* text = nullptr;
    engine::GameObject* anim = nullptr;
};

// The counter is made inactive so that a test can store total_coins or freeze time before
// activation starts the count-up. Only coins_Anim is assigned by hand; the text is just a child
// object. The name lets a test with two counters look one up.
Counter makeCounter(menutest::MenusWorld& w, const char* name = "Counter") {
    Counter c;
    c.object = &w.make(name, nullptr, false);
    c.text = &w.part<engine::Text>("Text", c.object);
    c.anim = &w.make("CoinsAnim", c.object, false);
    c.coins = &c.object->addComponent<coins_handler>();
    c.coins->coins_Anim = c.anim;
    return c;
}

/// The counter's text each time it changes, until `seconds` of real time have passed.
std::vector<std::pair<double, std::string>> watch(menutest::MenusWorld& w, engine::Text& text,
                                                  double seconds, double startedAt = 0) {
    std::vector<std::pair<double, std::string>> shown;
    // A text already on show becomes the first entry, so a caller whose counter reads "0" finds
    // the first change at index 1. An empty text adds no entry.
    std::string last = text.text();
    if (!last.empty()) shown.emplace_back(startedAt, last);
    for (double t = startedAt; t < seconds;) {
        w.frames(1);
        // The frame runs before its time is added, so an entry carries the time at the end of the
        // frame that showed it and is exact to one step.
        t += w.fine.step();
        // The assignment inside the call moves last forward, so a text that stays for many frames
        // is recorded once.
        if (text.text() != last) shown.emplace_back(t, last = text.text());
    }
    return shown;
}

// For 100 coins the step is 50: the count starts at 10, goes to 60, and the next step would give
// 110, so it ends at 100. The time scale of 0 proves that the waits run on real time.
TEST(CoinCounter, CountsUpInStepsOfHalfTheCountEveryFortiethOfASecondEvenWhenFrozen) {
    menutest::MenusWorld w;
    gameStore().setInt("total_coins", 100);
    Counter c = makeCounter(w);
    engine::Time::setTimeScale(0);
    c.object->setActive(true);
    auto shown = watch(w, *c.text, 0.2);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].second, "10");
    EXPECT_EQ(shown[1].second, "60");
    EXPECT_EQ(shown[2].second, "100");
    // A wait ends on a frame, so it can run slightly late. The second change follows two such
    // waits, hence its wider tolerance.
    EXPECT_NEAR(shown[1].first, 0.025, 0.006);
    EXPECT_NEAR(shown[2].first, 0.05, 0.011);
}

// A normal count-up begins by showing 10, which is already past each of these counts. They appear
// directly instead, and a negative count is shown as stored.
TEST(CoinCounter, SmallCountsShowAtOnce) {
    for (int count : {7, 0, -3}) {
        SCOPED_TRACE(count);
        menutest::MenusWorld w;
        gameStore().setInt("total_coins", count);
        Counter c = makeCounter(w);
        c.object->setActive(true);
        w.frames(1); // a wait of 0 s ends in the next frame
        EXPECT_EQ(c.text->text(), std::to_string(count));
    }
}

TEST(CoinCounter, TheAnimationRewardAddsAHundredAndEveryLaterCountWaitsHalfASecond) {
    menutest::MenusWorld w;
    Counter c = makeCounter(w);
    c.object->setActive(true);
    w.frames(1);
    EXPECT_EQ(c.text->text(), "0"); // the first count-up waits 0 s
    EXPECT_FLOAT_EQ(c.coins->wait, 0);

    // The store gets the hundred at once, while the text follows after the wait, which is now half
    // a second.
    c.coins->Coins_anim();
    EXPECT_TRUE(c.anim->activeSelf());
    EXPECT_EQ(gameStore().getInt("total_coins"), 100);
    EXPECT_FLOAT_EQ(c.coins->wait, 0.5f);
    auto shown = watch(w, *c.text, 0.7);
    // The four entries are the "0" already on show, then 10, 60 and 100.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[1].second, "10");
    EXPECT_NEAR(shown[1].first, 0.5, 0.006);
    EXPECT_EQ(shown.back().second, "100");

    c.coins->Update_coins();
    w.seconds(0.7);
    EXPECT_EQ(c.text->text(), "100");
    c.coins->RewardedVideoComplete(); // 500 more, shown after the same half second
    EXPECT_EQ(gameStore().getInt("total_coins"), 600);
    // This is still inside the half second, so the old total must be showing. The count to 600
    // then takes steps of 300 (10, 310, 600) and fits easily in the next second.
    w.seconds(0.3);
    EXPECT_EQ(c.text->text(), "100");
    w.seconds(1);
    EXPECT_EQ(c.text->text(), "600");
}

// The doubling is a flag that waits for whichever reward completes next. It turns 50 into 100 in
// place of the usual 500 coins and is then cleared, so the following reward adds 500 and gives
// 600.
TEST(CoinCounter, APendingDoublingOutlivesAFailedVideoAndAppliesToTheNextReward) {
    menutest::MenusWorld w;
    gameStore().setInt("total_coins", 50);
    Counter c = makeCounter(w);
    c.object->setActive(true);
    // Without a service hub the doubling button still marks the doubling, and asks for nothing.
    c.coins->Watch_video_to_get_2xcoins();
    EXPECT_TRUE(c.coins->is_2xCoins);
    c.coins->Watch_video_to_get_coins(); // the other button's video is the one that completes
    c.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("total_coins"), 100);
    EXPECT_FALSE(c.coins->is_2xCoins);
    c.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("total_coins"), 600);

    gameStore().setInt("total_coins", 0);
    c.coins->is_2xCoins = true;
    c.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("total_coins"), 0); // nothing doubled stays nothing

    // Twice this is 4000000000, beyond the int range, so the balance is held at the largest int.
    gameStore().setInt("total_coins", 2000000000);
    c.coins->is_2xCoins = true;
    c.coins->RewardedVideoComplete();
    EXPECT_EQ(gameStore().getInt("total_coins"), 2147483647);
    // With steps of 1073741823, two steps from 10 would reach 2147483656, which is 9 past the
    // largest int. The count has to stop at the target without computing that sum in an int.
    w.seconds(1); // the count-up to the top of the range ends without wrapping
    EXPECT_EQ(c.text->text(), "2147483647");
}

// The static _instance follows the counter activated last, and the earlier component is removed
// while its object stays in the scene.
TEST(CoinCounter, ASecondCounterDestroysTheFirst) {
    menutest::MenusWorld w;
    Counter a = makeCounter(w, "A");
    a.object->setActive(true);
    EXPECT_EQ(coins_handler::_instance.get().get(), a.coins);
    Counter b = makeCounter(w, "B");
    b.object->setActive(true);
    EXPECT_EQ(coins_handler::_instance.get().get(), b.coins);
    // The removal is checked after a frame has passed, not straight after the second counter is
    // activated.
    w.frames(1);
    EXPECT_EQ(a.object->getComponent<coins_handler>(), nullptr);
    EXPECT_NE(w.rt.find("A"), nullptr); // only the component goes
    EXPECT_EQ(coins_handler::_instance.get().get(), b.coins);
}

} // namespace
