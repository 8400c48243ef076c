// The timed object switches: delays on real time (EnableObjectAfterDelay) and on game time
// (the others), the hunger hold, list switching with verisa, one-off event lists, the door's
// per-entry timers, random props, and bad list data.
#include "engine/animation/Animation.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/Auto_hide.h"
#include "game/AutomaticDoorOpen.h"
#include "game/DestroyMe.h"
#include "game/Disable_Obj.h"
#include "game/EnableObjectAfterDelay.h"
#include "game/EventsCall.h"
#include "game/OnEnableDisable.h"
#include "game/Random_Props.h"
#include "game/disable_an_object.h"
#include "game/onDisableObject.h"
#include "game/ondisable_objects_to_off.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using test::GameWorld;

namespace {

// The switcher starts inactive so that tests can fill its lists and flags first; its delays run
// from the moment it is activated. Members initialise in declaration order, so switcherObject must
// stay above switcher.
struct SwitchWorld : GameWorld {
    GameObject& a = make("A", nullptr, false);
    GameObject& b = make("B", nullptr, false);
    GameObject& switcherObject = make("Switcher", nullptr, false);
    EnableObjectAfterDelay& switcher = switcherObject.addComponent<EnableObjectAfterDelay>();
};

TEST(EnableObjectAfterDelay, EachObjectSwitchesAfterItsOwnDelayOfRealTimeEvenWhilePaused) {
    SwitchWorld w;
    w.switcher.EnableObjects = {&w.a, &w.b};
    w.switcher.EnableTime = {2, 0.5f};
    Time::setTimeScale(0);
    w.switcherObject.setActive(true);
    w.seconds(0.45);
    EXPECT_FALSE(w.b.activeSelf());
    w.seconds(0.1);
    EXPECT_TRUE(w.b.activeSelf());
    EXPECT_FALSE(w.a.activeSelf());
    w.seconds(1.5);
    EXPECT_TRUE(w.a.activeSelf());
}

TEST(EnableObjectAfterDelay, AnObjectListedTwiceUsesTheDelayOfItsFirstPosition) {
    SwitchWorld w;
    w.switcher.EnableObjects = {&w.a, &w.a};
    w.switcher.EnableTime = {1, 3};
    w.switcherObject.setActive(true);
    w.seconds(1.05);
    EXPECT_TRUE(w.a.activeSelf());
    // Switched off by hand, so a later switch would be visible. The next check falls at 3.55 s,
    // past the 3 s that the second position names.
    w.a.setActive(false);
    w.seconds(2.5); // no second switch at 3 s: both were due at 1 s
    EXPECT_FALSE(w.a.activeSelf());
}

TEST(EnableObjectAfterDelay, DisablesAfterTheirDelaysAndPendingSwitchesDieWithTheSwitcher) {
    SwitchWorld w;
    w.a.setActive(true);
    w.switcher.DisableObjects = {&w.a};
    w.switcher.DisableTime = {1};
    w.switcher.EnableObjects = {&w.b};
    w.switcher.EnableTime = {2};
    w.switcherObject.setActive(true);
    w.seconds(1.05);
    EXPECT_FALSE(w.a.activeSelf());
    // B is due at 2 s but the switcher goes off at 1.05 s. The check at 3.05 s shows that the
    // pending switch was dropped with it.
    w.switcherObject.setActive(false);
    w.seconds(2);
    EXPECT_FALSE(w.b.activeSelf());
}

TEST(EnableObjectAfterDelay, HoldsTheHungerMeterWhileActiveUnlessItClosesTheLevel) {
    SwitchWorld w;
    w.start(1, 1);
    w.switcher.isStopHangerLevel = true;
    w.switcherObject.setActive(true);
    EXPECT_TRUE(Constant::stopHangerLevel.get());
    w.seconds(3);
    // A full bar after 3 s shows the hold at work. Once the flag is released, 1.1 s is enough for
    // the bar to fall below full.
    EXPECT_EQ(w.bar->fillAmount(), 1.0f);
    w.switcherObject.setActive(false);
    EXPECT_FALSE(Constant::stopHangerLevel.get());
    w.seconds(1.1);
    EXPECT_LT(w.bar->fillAmount(), 1.0f);

    // With is_LevelComplete set, switching the switcher off leaves the hold in place, so the meter
    // stays stopped after the level has closed.
    w.switcher.is_LevelComplete = true;
    w.switcherObject.setActive(true);
    w.switcherObject.setActive(false);
    EXPECT_TRUE(Constant::stopHangerLevel.get());
}

// Empty entries are normal scene data, skipped as the other switchers skip them; a missing delay
// is a fault of the scene, named once.
TEST(EnableObjectAfterDelay, EmptyEntriesAreSkippedSilentlyAndAMissingDelayWithOneError) {
    SwitchWorld w;
    // The empty entry still takes position 0, so A at position 1 gets 0.5 s and B at position 2
    // has no delay. B is left unswitched and is named in the single error.
    w.switcher.EnableObjects = {Ref<GameObject>(), &w.a, &w.b};
    w.switcher.EnableTime = {0, 0.5f}; // no delay for position 2
    w.switcherObject.setActive(true);
    w.seconds(1);
    EXPECT_TRUE(w.a.activeSelf());
    EXPECT_FALSE(w.b.activeSelf());
    EXPECT_EQ(w.log.count("Switcher (EnableObjectAfterDelay): EnableTime[2] is outside the list "
                          "(the list has entries 0..1); EnableObjects[2] B is not switched"),
              1);
    EXPECT_EQ(w.log.count("EnableObjects[0]"), 0);
    EXPECT_EQ(w.errorCount(), 1);
}

// One row of the table: the three flags of the switcher, then the state its object must have while
// the switcher is on and after it goes off.
struct ListCase {
    bool onEnable, offDisable, verisa;
    bool activeWhileOn, activeWhileOff;
};

class OnEnableDisableFlags : public ::testing::TestWithParam<ListCase> {};

TEST_P(OnEnableDisableFlags, SwitchesItsObjectsWithTheSwitcher) {
    const ListCase& c = GetParam();
    GameWorld w;
    auto& a = w.make("A", nullptr, false);
    auto& o = w.make("Switch", nullptr, false);
    auto& s = o.addComponent<OnEnableDisable>();
    // The empty entry is there to prove that the switcher passes over it in both directions.
    s.Objects = {&a, Ref<GameObject>()};
    s.isActiveOnEnabele = c.onEnable;
    s.isDisactiveOnDisable = c.offDisable;
    s.verisa = c.verisa;
    o.setActive(true);
    EXPECT_EQ(a.activeSelf(), c.activeWhileOn);
    o.setActive(false);
    EXPECT_EQ(a.activeSelf(), c.activeWhileOff);
}

// Without flags the object stays off. isActiveOnEnabele alone switches it on and leaves it on;
// isDisactiveOnDisable also switches it off again. verisa turns the direction round, off while the
// switcher is on and on afterwards, and the last row shows that it wins over the other two flags.
INSTANTIATE_TEST_SUITE_P(Flags, OnEnableDisableFlags,
                         ::testing::Values(ListCase{false, false, false, false, false},
                                           ListCase{true, false, false, true, true},
                                           ListCase{true, true, false, true, false},
                                           ListCase{false, false, true, false, true},
                                           ListCase{true, true, true, false, true}));

// One body runs for both hiding components, which works because each has a field named wait. A
// further type in HideTypes needs that field too.
template <class T> class HideAfterWait : public ::testing::Test {};
using HideTypes = ::testing::Types<Disable_Obj, disable_an_object>;
TYPED_TEST_SUITE(HideAfterWait, HideTypes);

TYPED_TEST(HideAfterWait, HidesItsObjectAfterThreeSecondsOfUnpausedPlay) {
    GameWorld w;
    auto& o = w.make("Popup", nullptr, false);
    o.addComponent<TypeParam>().wait = 3;
    o.setActive(true);
    w.seconds(1);
    Time::setTimeScale(0);
    // Ten paused seconds add nothing to the wait. Played time is 1 s before the pause and 2.9 s at
    // the next check, so the object is still shown; at 3.1 s it is hidden.
    w.seconds(10);
    EXPECT_TRUE(o.activeSelf());
    Time::setTimeScale(1);
    w.seconds(1.9);
    EXPECT_TRUE(o.activeSelf());
    w.seconds(0.2);
    EXPECT_FALSE(o.activeSelf());
}

TEST(AutoHide, ShowsARandomSloganSizedToItThenHidesAfterOnePointTwoSeconds) {
    GameWorld w;
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int k = 0; k < 3; ++k) {
        auto s = std::make_shared<Sprite>();
        s->name = "slogan" + std::to_string(k);
        // Widths of 100, 101 and 102 let the size check tell which sprite the image was sized to.
        s->size = {100.0f + k, 50};
        sprites.push_back(s);
    }
    // Draws the expected index, then sets the same seed again so the component repeats that draw.
    // This holds only while its pick is the first use of Random after the seed and covers the same
    // range, 0 to 2. Another random draw placed in between would break the test.
    Random::initState(7);
    int expected = Random::range(0, 3);
    Random::initState(7);
    auto& image = w.part<Image>("Slogan");
    auto& o = w.make("Banner", nullptr, false);
    auto& hide = o.addComponent<Auto_hide>();
    hide.Slogan = &image;
    hide.Slogan_sprites = sprites;
    o.setActive(true);
    EXPECT_EQ(image.sprite(), sprites[static_cast<std::size_t>(expected)]);
    EXPECT_EQ(image.size(), sprites[static_cast<std::size_t>(expected)]->size);
    // The checks at 1.15 s and 1.25 s lie on either side of the 1.2 s hide.
    w.seconds(1.15);
    EXPECT_TRUE(o.activeSelf());
    w.seconds(0.1);
    EXPECT_FALSE(o.activeSelf());
}

TEST(AutoHide, NoSpritesIsOneErrorAndItStillHides) {
    GameWorld w;
    auto& image = w.part<Image>("Slogan");
    auto& o = w.make("Banner", nullptr, false);
    o.addComponent<Auto_hide>().Slogan = &image;
    o.setActive(true);
    EXPECT_EQ(w.log.count("Banner (Auto_hide): Slogan_sprites[0] is outside the list (the list "
                          "is empty)"),
              1);
    // The failed pick must not stop the timer: the banner is gone by 1.3 s, although no slogan
    // could be set.
    w.seconds(1.3);
    EXPECT_FALSE(o.activeSelf());
}

TEST(DestroyMe, WithTheDefaultDurationDestroysItsObjectAfterAFifthOfASecond) {
    GameWorld w;
    auto& o = w.make("Puff", nullptr, false);
    o.addComponent<DestroyMe>();
    // The Ref turns false once its object is destroyed. The plain reference o must not be used
    // after that point, so the checks go through the Ref.
    Ref<GameObject> puff(&o);
    o.setActive(true);
    w.seconds(0.15);
    EXPECT_TRUE(puff);
    w.seconds(0.1);
    EXPECT_FALSE(puff);
}

TEST(DestroyMe, DestroysItsObjectAfterItsDurationOfGameTimeEvenIfSwitchedOff) {
    GameWorld w;
    auto& o = w.make("Puff", nullptr, false);
    o.addComponent<DestroyMe>().duration = 1;
    o.setActive(true);
    Ref<GameObject> puff(&o);
    // The timer starts at activation and survives the object being switched off, unlike the
    // pending switches of EnableObjectAfterDelay. The object is still there at 0.9 s and gone at
    // 1.1 s.
    o.setActive(false);
    w.seconds(0.9);
    EXPECT_TRUE(puff);
    w.seconds(0.2);
    EXPECT_FALSE(puff);
}

TEST(EventLists, FireOnDisableOrOnCallInTheOrderGiven) {
    GameWorld w;
    std::vector<std::string> journal;
    auto& on = w.make("On", nullptr, false);
    auto& off = w.make("Off", nullptr, true);

    auto& o = w.make("Closer");
    auto& closer = o.addComponent<ondisable_objects_to_off>();
    closer.objects_to_on = {&on};
    closer.objects_to_off = {&off, Ref<GameObject>()};
    closer.OtherFunctions.addListener([&] {
        // Records both objects' states at the moment the event fires, which reveals whether the
        // lists were switched before or after it.
        journal.push_back(std::string("event, on=") + (on.activeSelf() ? "1" : "0") +
                          " off=" + (off.activeSelf() ? "1" : "0"));
    });
    closer.CallOtherFunctions();
    EXPECT_EQ(journal, (std::vector<std::string>{"event, on=0 off=1"})); // the event only
    // Disabling switches the two lists first and fires the event last, so the listener already
    // sees on=1 and off=0. The empty entry in objects_to_off is passed over.
    o.setActive(false);
    EXPECT_EQ(journal.back(), "event, on=1 off=0");

    auto& d = w.part<onDisableObject>("Watcher");
    int fired = 0;
    d.OtherFunctions.addListener([&] { ++fired; });
    d.CallOtherFunctions();
    d.gameObject().setActive(false);
    // One firing came from the direct call and one from switching the object off.
    EXPECT_EQ(fired, 2);

    auto& e = w.part<EventsCall>("Caller");
    e.OtherFunctions.addListener([&] { ++fired; });
    e.CallOtherFunctions();
    EXPECT_EQ(fired, 3);
}

// The animation starts disabled so that an opening shows as it becoming enabled. Members
// initialise in order, so door must stay above the two components added to it.
struct DoorWorld : GameWorld {
    GameObject& door = make("Door");
    Animation& anim = door.addComponent<Animation>();
    AutomaticDoorOpen& opener = door.addComponent<AutomaticDoorOpen>();
    GameObject& player = make("Player");
    DoorWorld() {
        anim.setEnabled(false);
        player.setTag("Player");
    }
};

// Entries come at 0 s and 2 s, so the timers end at 4 s and 6 s. The second entry does not extend
// the first: the animation is off at 4.1 s. It is enabled by hand there so that the second timer
// has something to switch off, seen between the checks at 5.9 s and 6.1 s.
TEST(AutomaticDoorOpen, EachEntryHasItsOwnFourSecondTimer) {
    DoorWorld w;
    w.rt.sendTriggerEnter(w.door, w.player);
    EXPECT_TRUE(w.anim.enabled());
    w.seconds(2);
    w.rt.sendTriggerEnter(w.door, w.player);
    w.seconds(1.9);
    EXPECT_TRUE(w.anim.enabled());
    w.seconds(0.2); // 4 s after the first entry
    EXPECT_FALSE(w.anim.enabled());
    w.anim.setEnabled(true);
    w.seconds(1.8); // 4 s after the second entry
    EXPECT_TRUE(w.anim.enabled());
    w.seconds(0.2);
    EXPECT_FALSE(w.anim.enabled());
}

TEST(AutomaticDoorOpen, OnlyThePlayerOpensItAndADoorWithoutAnimationSaysSo) {
    DoorWorld w;
    // Has no Player tag, so its entry must leave the animation disabled.
    auto& cat = w.make("Cat");
    w.rt.sendTriggerEnter(w.door, cat);
    EXPECT_FALSE(w.anim.enabled());

    auto& bare = w.make("Gate");
    bare.addComponent<AutomaticDoorOpen>();
    w.rt.sendTriggerEnter(bare, w.player);
    EXPECT_EQ(w.log.count("Gate (AutomaticDoorOpen): no Animation on this object"), 1);
}

// The parent and its children start inactive, so the pick happens when a test activates the
// parent, after it has set the range and the seed.
struct PropsWorld : GameWorld {
    GameObject& props = make("Props", nullptr, false);
    std::vector<GameObject*> children;
    explicit PropsWorld(int count) {
        for (int k = 0; k < count; ++k)
            children.push_back(&make("Prop" + std::to_string(k), &props, false));
    }
};

// The first seed from 1 up whose first pick of [0, max) satisfies `want`.
template <class F> std::uint32_t seedWhere(int max, F want) {
    // Has no upper limit, so want must accept at least one value in [0, max) or the loop does not
    // end. The successful test has already used the seed's first draw, so callers must set the
    // returned seed again before the component picks.
    for (std::uint32_t s = 1;; ++s) {
        Random::initState(s);
        if (want(Random::range(0, max))) return s;
    }
}

TEST(RandomProps, SwitchesOnThePickedChildAndLeavesTheOthers) {
    PropsWorld w(3);
    w.props.addComponent<Random_Props>().maxExclusive = 3;
    std::uint32_t s = seedWhere(3, [](int v) { return v == 2; });
    // A child already on, other than the picked one, shows that the component switches its pick on
    // without switching the rest off.
    w.children[0]->setActive(true);
    Random::initState(s);
    w.props.setActive(true);
    EXPECT_TRUE(w.children[2]->activeSelf());
    EXPECT_TRUE(w.children[0]->activeSelf());
    EXPECT_FALSE(w.children[1]->activeSelf());
}

TEST(RandomProps, APickBeyondTheChildrenIsOneErrorAndNothingSwitches) {
    PropsWorld w(2);
    w.props.addComponent<Random_Props>().maxExclusive = 5;
    // With two children and a range of 0 to 4, picks 2, 3 and 4 have no child. The seed is chosen
    // to give one of them.
    std::uint32_t s = seedWhere(5, [](int v) { return v >= 2; });
    Random::initState(s);
    w.props.setActive(true);
    EXPECT_EQ(w.log.count("Props (Random_Props): picked child"), 1);
    EXPECT_FALSE(w.children[0]->activeSelf());
    EXPECT_FALSE(w.children[1]->activeSelf());
}

} // namespace
