// Picking up, holding and dropping, on a player standing at the origin facing +z with its eye at
// 1.65 and its aim ray starting on the near plane, 0.3 ahead: reach, what blocks the ray, the
// frame of the press, doors and their button, a hold pickup then its drop target, reusable
// items, each manager's rules and log lines, collectables, the pick button trigger and the hand
// switcher.
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scenefile/SceneFile.h"
#include "game/FeederCollection.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/DoorKey.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/fpcontroller/FpControllerTypes.h"
#include "player/ActivatePickUpButton.h"
#include "player/PickDropAll.h"
#include "player/PlayerTypes.h"
#include "player/Zimbrel_ItemtoDrop.h"
#include "player/Zimbrel_ItemtoDropManager.h"
#include "player/Zimbrel_ItemtoHoldManager.h"
#include "player/Zimbrel_ItemtoHoldPickup.h"
#include "player/Zimbrel_PickupManager.h"
#include "player/handObject.h"
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using platform::Door;
using platform::FirstPersonCamera;
using platform::FirstPersonPlayer;
using platform::Zimbrel_ItemPickup;

namespace {

constexpr float kEye = 1.65f;
constexpr float kNear = 0.3f; // where the aim ray starts, along +z

// Fixture for the aiming tests. Each test first places its targets, then calls player(), which
// wakes the player and runs two frames, so the first expectations already see a classified aim.
// Targets added or switched off later need another frame before the icon and the buttons follow.
class Picking : public ::testing::Test {
protected:
    // The component types go into the global registry because the scene file test looks them up by
    // name. The constructor runs once for each test, so registration has to bear being repeated
    // when several tests share one process.
    Picking() {
        registerPhysicsTypes(Registry::global());
        platform::registerFpControllerTypes(Registry::global());
        registerPlayerTypes(Registry::global());
        // Centred at y -0.1 and 0.2 thick, so the top surface is at y 0, where the player stands;
        // it reaches 20 units to each side.
        box("Floor", {0, -0.1f, 0}, {40, 0.2f, 40});
        ui = &w.make("UI");
        hand = &w.make("Hand", ui);
        button = &w.make("Pick", ui);
        doorButton = &w.make("DoorButton", ui);
    }

    /// The player with manager M on it, its icon and buttons set, after its first frame.
    template <class M> M& player() {
        // Made inactive so that the manager finds its icon and buttons already set when it wakes
        // at setActive(true) below. Making it active here would let it wake with empty references.
        auto& p = w.make("Mother", nullptr, false);
        p.addComponent<FirstPersonPlayer>();
        auto& m = p.addComponent<M>();
        camera = &w.make("Camera", &p).addComponent<FirstPersonCamera>();
        m.handImage = Ref<GameObject>(hand);
        // PickDropAll keeps its buttons under other field names and has one more for doors. The
        // branch must be decided at compile time, because neither kind of manager has to have the
        // fields named in the other branch.
        if constexpr (std::is_same_v<M, PickDropAll>) {
            m.ButtonHandler = Ref<GameObject>(button);
            m.dooropen = Ref<GameObject>(doorButton);
        } else {
            m.pickupVButton = Ref<GameObject>(button);
        }
        p.setActive(true);
        frames(2);
        return m;
    }
    // The size goes to the collider and the object is left unscaled, so the numbers passed are
    // world sizes as long as the object has no scaled parent.
    GameObject& box(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject& o = w.make(name);
        o.transform().setPosition(at);
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setIsTrigger(trigger);
        return o;
    }
    /// A unit box straight ahead whose near face is `distance` along the aim ray.
    GameObject& ahead(const std::string& name, float distance) {
        // The centre lies half a box behind the near face. For distance 2 that is z 0.3 + 2 + 0.5
        // = 2.8, with the near face at 2.3, two units from the start of the ray.
        return box(name, {0, kEye, kNear + distance + 0.5f}, {1, 1, 1});
    }
    template <class T> T& itemAhead(const std::string& name, float distance) {
        return ahead(name, distance).addComponent<T>();
    }
    void frames(int n) { w.driver.runFrames(n); }
    /// The pick key goes down for the next frame, which runs, and is let go after `held` frames.
    void press(int held = 1) {
        Input::pressKey("F");
        frames(held);
        Input::releaseKey("F");
        frames(2);
    }
    // Both the wanted and the current yaw are set, so the view does not have to swing round over
    // several frames. 0 looks along +z, 90 along +x and -90 along -x. Call player() first: the
    // camera pointer is null until then.
    void turnTo(float yaw) {
        camera->targetYaw = camera->currentYaw = yaw;
        frames(2); // the manager may aim before the camera turns in the first
    }
    // Reads the object's own flag and ignores its parents, which is enough here because no test
    // switches off the UI parent.
    bool shown(GameObject* o) const { return o->activeSelf(); }

    test::GameWorld w;
    GameObject *ui = nullptr, *hand = nullptr, *button = nullptr, *doorButton = nullptr;
    FirstPersonCamera* camera = nullptr;
};

struct ReachCase {
    float distance;
    bool reached;
};
// Takes the world and helpers from Picking and adds the parameter, so each distance runs in a
// fresh world.
class Reach : public Picking, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reach, TheDefaultReachOfFiveEndsAtFiveUnitsAlongTheAimRay) {
    // With the ray starting at z 0.3, a reach of 5 ends at z 5.3. The near faces of the two cases
    // lie at 5.2 and 5.4, one on each side of that end.
    auto& item = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", GetParam().distance);
    player<PickDropAll>();
    EXPECT_EQ(shown(hand), GetParam().reached);
    EXPECT_EQ(shown(button), GetParam().reached);
    press();
    // The item is single use by default, so a successful pick switches it off; out of reach it
    // must stay on.
    EXPECT_EQ(item.gameObject().activeSelf(), !GetParam().reached);
}

// The distances straddle the limit by 0.1 each way. Exactly 5 is left out, since there the result
// would hang on float rounding.
INSTANTIATE_TEST_SUITE_P(Distances, Reach,
                         ::testing::Values(ReachCase{4.9f, true}, ReachCase{5.1f, false}));

TEST_F(Picking, ATriggerOnTheWayDoesNotBlockTheAimButASolidObjectIsAimedAtInstead) {
    // The cup's near face is at z 3.3. The trigger zone spans z 1.4 to 1.6 and the ray goes
    // through it, so the icon can show only if the trigger is skipped.
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 3);
    box("Zone", {0, kEye, 1.5f}, {2, 2, 0.2f}, true);
    player<PickDropAll>();
    EXPECT_TRUE(shown(hand));

    // A solid door in front: the door is what is classified, and the press opens it.
    auto& door = box("Door", {0, kEye, 2}, {1, 2, 0.1f}).addComponent<Door>();
    // One frame is enough, as the view does not turn. The door's face at z 1.95 now comes before
    // the cup's at 3.3, and the door button replaces the pick button.
    frames(1);
    EXPECT_TRUE(shown(doorButton));
    EXPECT_FALSE(shown(button));
    press();
    EXPECT_TRUE(door.isOpen);
    EXPECT_TRUE(cup.gameObject().activeSelf());

    // A plain solid wall in front: rejected, nothing shows and a press takes nothing.
    door.gameObject().setActive(false);
    // Stands where the door stood. The cup is still within reach behind it, so the hidden icon
    // comes from the wall stopping the ray and not from distance.
    box("Wall", {0, kEye, 2}, {2, 2, 0.1f});
    frames(1);
    EXPECT_FALSE(shown(hand));
    EXPECT_FALSE(shown(button));
    EXPECT_FALSE(shown(doorButton));
    press();
    EXPECT_TRUE(cup.gameObject().activeSelf());
}

TEST_F(Picking, AHeldKeyPicksOnlyInTheFrameItWentDownAndAReusableItemCanBeTakenAgain) {
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 2);
    // Without this the first pick would remove the cup and there would be nothing left to take a
    // second time.
    cup.useOnce = false;
    GameObject& held = w.make("Held", nullptr, false);
    cup.item_to_show = {Ref<GameObject>(&held)};
    player<Zimbrel_PickupManager>();

    Input::pressKey("F");
    frames(2);
    EXPECT_TRUE(held.activeSelf());
    // Switched off by hand to serve as a detector: a further pick would switch it on again through
    // item_to_show.
    held.setActive(false);
    frames(10); // still held down: no second pick
    EXPECT_FALSE(held.activeSelf());
    Input::releaseKey("F");
    frames(1);

    EXPECT_TRUE(cup.gameObject().activeSelf()); // not single use: it stays and shows
    EXPECT_TRUE(shown(hand));
    press();
    EXPECT_TRUE(held.activeSelf());
    // A long wait, so that a delayed removal like the one a single-use item gets would come to
    // light.
    frames(120);
    EXPECT_TRUE(cup.gameObject().activeSelf());
}

TEST_F(Picking, PressingAtNothingDoesNothingAndTheButtonsStayHidden) {
    // Spans x 2.5 to 3.5 while the ray runs along x 0, so it is missed to the side although it is
    // near.
    auto& cup = box("Cup", {3, kEye, 3}, {1, 1, 1}).addComponent<Zimbrel_ItemtoHoldPickup>();
    player<PickDropAll>();
    press();
    EXPECT_FALSE(shown(hand));
    EXPECT_FALSE(shown(button));
    EXPECT_FALSE(shown(doorButton));
    EXPECT_FALSE(cup.pickedUp);
    EXPECT_TRUE(cup.gameObject().activeSelf());
}

TEST_F(Picking, ADoorTogglesOncePerPressWithTheDoorButtonShownAndNotTheItemAgain) {
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 2);
    cup.useOnce = false;
    GameObject& held = w.make("Held", nullptr, false);
    cup.item_to_show = {Ref<GameObject>(&held)};
    // To the right (+x) of the player.
    auto& door = box("Door", {3, kEye, 0}, {0.1f, 2, 1}).addComponent<Door>();
    // The cup straight ahead is picked first, so that the door press below can show whether the
    // manager still acts on an earlier target. The cup stays in the scene because it is not single
    // use.
    player<PickDropAll>();
    press();
    ASSERT_TRUE(held.activeSelf());
    held.setActive(false);

    turnTo(90);
    EXPECT_TRUE(shown(hand));
    EXPECT_TRUE(shown(doorButton));
    EXPECT_FALSE(shown(button));
    // Held for 20 frames on purpose: a door toggled in each of them would have been toggled an
    // even number of times and be closed again, so an open door proves a single toggle.
    press(20);
    EXPECT_TRUE(door.isOpen);
    EXPECT_FALSE(held.activeSelf()); // the earlier item is not picked again
    press();
    EXPECT_FALSE(door.isOpen);

    // Aiming away from everything hides both buttons.
    turnTo(180);
    EXPECT_FALSE(shown(hand));
    EXPECT_FALSE(shown(doorButton));
    EXPECT_FALSE(shown(button));
}

// A hinged door turns about its own object and carries its collider on a leaf below it, as the
// house's room doors do: aiming at the leaf opens that door.
TEST_F(Picking, ADoorLeafBelowTheDoorIsAimedAtAndAPressTogglesTheDoor) {
    GameObject& hinge = w.make("Hinge");
    hinge.transform().setPosition({-0.3f, 0, 2});
    auto& door = hinge.addComponent<Door>();
    // Spans x -0.3 to 0.7, so its left edge is at the hinge and the ray at x 0 meets it. The hinge
    // gets no collider here, so the door has to be found upwards from the leaf that was hit.
    GameObject& leaf = box("Leaf", {0.2f, kEye, 2}, {1, 2, 0.1f});
    leaf.transform().setParent(&hinge.transform());
    player<PickDropAll>();
    EXPECT_TRUE(shown(doorButton));
    press();
    EXPECT_TRUE(door.isOpen);
}

TEST_F(Picking, AHoldPickupTakesTheItemIntoTheHandsAndItsDropTargetPutsItDown) {
    GameObject& hands = w.make("Hands", nullptr, false);
    GameObject& onTable = w.make("OnTable", nullptr, false);
    GameObject& hint = w.make("Hint");
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 1);
    // The same hands object is listed by the cup and by the drop target: the pickup switches it on
    // and the drop switches it off.
    cup.hands = {Ref<GameObject>(&hands)};
    cup.item_to_hide = {Ref<GameObject>(&hint)};
    // The drop target to the left (-x), off while the cup lies there.
    GameObject& place = box("Place", {-3, kEye, 0}, {0.1f, 1, 1});
    auto& drop = place.addComponent<Zimbrel_ItemtoDrop>();
    drop.hands = {Ref<GameObject>(&hands)};
    drop.item_to_show = {Ref<GameObject>(&onTable)};
    // Off at the start, because the cup's item_to_show is what brings it out. This links the two
    // halves: picking the cup makes the place to put it down available.
    place.setActive(false);
    cup.item_to_show = {Ref<GameObject>(&place)};
    player<PickDropAll>();

    press();
    EXPECT_TRUE(hands.activeSelf());
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(place.activeSelf());
    EXPECT_FALSE(cup.gameObject().activeSelf());
    // A Ref turns false once its object is destroyed. The plain reference cup must not be used
    // after the wait below, when the object is gone.
    Ref<GameObject> gone(&cup.gameObject());
    w.seconds(1.1);
    EXPECT_FALSE(gone); // destroyed a second after the pick

    turnTo(-90);
    EXPECT_TRUE(shown(hand));
    press();
    EXPECT_FALSE(hands.activeSelf());
    EXPECT_TRUE(onTable.activeSelf());
    EXPECT_FALSE(place.activeSelf());
    // The place switched itself off with the drop, so the aim finds nothing there any more and the
    // icon goes.
    frames(1);
    EXPECT_FALSE(shown(hand));
}

TEST_F(Picking, ADisabledDropTargetOrHoldPickupIsRejectedButAPlainPickupIsNot) {
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 2);
    // Only the component is disabled. The object and its collider stay active, so the ray still
    // hits the cup and the rejection comes from the disabled state.
    cup.setEnabled(false);
    player<PickDropAll>();
    EXPECT_FALSE(shown(hand));

    // Cleared away because the medkit goes to the very same spot and must be the thing the ray
    // meets.
    cup.gameObject().setActive(false);
    auto& plain = itemAhead<Zimbrel_ItemPickup>("Medkit", 2);
    frames(1);
    plain.setEnabled(false);
    frames(1);
    EXPECT_TRUE(shown(hand));
    press();
    // Marked while disabled: it picks when it is enabled again.
    EXPECT_TRUE(plain.pickedUp);
    plain.setEnabled(true);
    frames(1);
    EXPECT_FALSE(plain.gameObject().activeSelf());
}

TEST_F(Picking, ThePickupManagerLogsWhatItClassifiesEveryFrameWhileAimed) {
    auto& drop = itemAhead<Zimbrel_ItemtoDrop>("Basket", 2);
    player<Zimbrel_PickupManager>();
    // Drops the lines from start-up and the first frames, so that the list below covers exactly
    // three frames.
    w.log.clear();
    frames(3);
    std::vector<std::string> lines;
    for (auto& r : w.log.records())
        if (r.level == LogLevel::Info) lines.push_back(r.text);
    // A drop target gives two lines in a frame, so three frames give six, with no damping of
    // repeats.
    EXPECT_EQ(lines, (std::vector<std::string>{"1...Basket", "2...Basket", "1...Basket",
                                               "2...Basket", "1...Basket", "2...Basket"}));

    drop.gameObject().setActive(false);
    itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 2);
    // Lets the manager move on from the basket to the cup before the log is cleared, so only lines
    // about the cup are counted.
    frames(1);
    w.log.clear();
    frames(1);
    // Counts records of all levels this time, so an unexpected warning or error would fail it too.
    ASSERT_EQ(w.log.records().size(), 2u);
    EXPECT_EQ(w.log.records()[1].text, "3...Cup");
}

TEST_F(Picking, TheDropManagerIgnoresHoldPickupsAndDoorsAndTheHoldManagerDropTargets) {
    auto& cup = itemAhead<Zimbrel_ItemtoHoldPickup>("Cup", 2);
    auto& door = box("Door", {3, kEye, 0}, {0.1f, 2, 1}).addComponent<Door>();
    auto& basket = box("Basket", {-3, kEye, 0}, {0.1f, 1, 1}).addComponent<Zimbrel_ItemtoDrop>();
    // One target in each of three directions: the cup ahead, the door at yaw 90 and the basket at
    // -90. Turning to each in one world shows that the basket alone is accepted.
    player<Zimbrel_ItemtoDropManager>();
    EXPECT_FALSE(shown(hand));
    EXPECT_FALSE(shown(button));
    press();
    EXPECT_TRUE(cup.gameObject().activeSelf());
    turnTo(90);
    EXPECT_FALSE(shown(hand));
    press();
    EXPECT_FALSE(door.isOpen);
    turnTo(-90);
    EXPECT_TRUE(shown(hand));
    EXPECT_TRUE(shown(button));
    press();
    EXPECT_FALSE(basket.gameObject().activeSelf());
}

TEST_F(Picking, TheHoldManagerTakesHoldPickupsOnly) {
    auto& basket = itemAhead<Zimbrel_ItemtoDrop>("Basket", 2);
    auto& cup = box("Cup", {3, kEye, 0}, {0.1f, 1, 1}).addComponent<Zimbrel_ItemtoHoldPickup>();
    // The counterpart of the drop manager's test: the drop target ahead must be refused and the
    // hold pickup to the right taken.
    player<Zimbrel_ItemtoHoldManager>();
    EXPECT_FALSE(shown(hand));
    press();
    EXPECT_TRUE(basket.gameObject().activeSelf());
    turnTo(90);
    EXPECT_TRUE(shown(button));
    press();
    EXPECT_FALSE(cup.gameObject().activeSelf());
}

TEST_F(Picking, ADoorKeyAloneIsAimedAtAndAPressDoesNothing) {
    GameObject& key = ahead("Key", 2);
    // The key object carries no pickup component, so the icon comes from the DoorKey alone and the
    // press finds nothing to pick.
    key.addComponent<platform::DoorKey>().keyId = "cellar";
    player<Zimbrel_PickupManager>();
    EXPECT_TRUE(shown(hand));
    press();
    EXPECT_TRUE(key.activeSelf());
}

TEST_F(Picking, ACollectableIsCountedAtTheLevelControllerOnThePress) {
    w.start(1, 1);
    auto& bottle = itemAhead<FeederCollection>("Bottle", 2);
    player<PickDropAll>();
    EXPECT_TRUE(shown(button));
    EXPECT_FALSE(w.feeder->activeSelf());
    // Held for five frames, yet the counter below reads 1: the bottle is counted once for the
    // press and not once a frame.
    press(5);
    EXPECT_TRUE(w.feeder->activeSelf());
    EXPECT_EQ(w.coins->text(), "1");
    EXPECT_FALSE(bottle.gameObject().activeSelf());
}

TEST_F(Picking, ThePickButtonShowsWhileAPickUpIsInsideAndHidesWhenItLeavesOrIsTaken) {
    GameObject& grab = w.make("Grab", ui, false);
    // Covers z 4 to 6. Objects parked at z 10 are well outside, and at z 5 they are wholly inside.
    auto& zone = box("Zone", {0, 0.5f, 5}, {2, 2, 2}, true).addComponent<ActivatePickUpButton>();
    zone.grab = Ref<Button>(&grab.addComponent<Button>());
    auto move = [&](GameObject& o, Vector3 at) {
        o.transform().setPosition(at);
        // Gives the physics time to report the entry or exit before the button is looked at.
        frames(3);
    };
    GameObject& ball = box("Ball", {0, 0.5f, 10}, {0.5f, 0.5f, 0.5f});
    // Kinematic, so gravity does not pull the ball to the floor and it stays exactly where move()
    // puts it.
    ball.addComponent<Rigidbody>().setIsKinematic(true);
    GameObject& item = box("Item", {0, 0.5f, 10}, {0.5f, 0.5f, 0.5f});
    item.setTag("PickUp");
    item.addComponent<Rigidbody>().setIsKinematic(true);
    frames(2);

    move(ball, {0, 0.5f, 5}); // not tagged "PickUp"
    EXPECT_FALSE(grab.activeSelf());
    move(item, {0, 0.5f, 5});
    EXPECT_TRUE(grab.activeSelf());
    move(ball, {0, 0.5f, 10}); // any collider leaving hides it
    EXPECT_FALSE(grab.activeSelf());
    // The item was still inside when the ball hid the button, and staying inside did not bring it
    // back. It has to leave and enter again.
    move(item, {0, 0.5f, 10});
    move(item, {0, 0.5f, 5});
    EXPECT_TRUE(grab.activeSelf());
    item.setActive(false); // taken away inside the zone
    frames(3);
    EXPECT_FALSE(grab.activeSelf());
}

TEST_F(Picking, TheHandShowsOneObjectOfItsListAtATime) {
    auto& h = w.make("Hand switcher").addComponent<handObject>();
    GameObject& brush = w.make("Brush", nullptr, false);
    GameObject& soap = w.make("Soap", nullptr, false);
    h.handobject = {Ref<GameObject>(&brush), Ref<GameObject>(&soap)};
    h.SetHandObject(0);
    EXPECT_TRUE(brush.activeSelf());
    h.SetHandObject(1);
    EXPECT_FALSE(brush.activeSelf());
    EXPECT_TRUE(soap.activeSelf());
    // The list has two entries, so 7 is out of range. The index must be checked before the current
    // object is hidden, or the hand would end up empty.
    h.SetHandObject(7); // a scene fault: logged, and the hand keeps what it shows
    EXPECT_TRUE(soap.activeSelf());
    EXPECT_EQ(w.errorCount(), 1);
}

// Guards the names that scene files use: a field renamed in code but not in the data would fail
// here. Fields left out of the JSON must keep their defaults, which the checks below rely on.
TEST_F(Picking, TheComponentsLoadFromASceneFileByTheirFieldNames) {
    std::string error;
    auto file = SceneFile::parse(R"({"objects": [
      {"name": "Hands"}, {"name": "Shown"}, {"name": "Hidden"},
      {"name": "Cup", "components": [{"type": "Zimbrel_ItemtoHoldPickup", "fields": {
         "useOnce": false, "audioVolume": 0.5, "hands": ["Hands"], "item_to_show": ["Shown"],
         "item_to_hide": ["Hidden"]}}]},
      {"name": "Place", "components": [{"type": "Zimbrel_ItemtoDrop"}]},
      {"name": "Grab", "components": [{"type": "Button"}]},
      {"name": "Zone", "components": [{"type": "ActivatePickUpButton", "fields": {"grab": "Grab"}},
         {"type": "handObject", "fields": {"handobject": ["Hands"]}}]},
      {"name": "Mother", "components": [{"type": "FirstPersonPlayer"},
         {"type": "PickDropAll", "fields": {"pickupKey": "G", "pickupDistance": 3,
            "handImage": "Hands", "ButtonHandler": "Shown", "dooropen": "Hidden"}},
         {"type": "Zimbrel_PickupManager", "fields": {"pickupVButton": "Shown"}},
         {"type": "Zimbrel_ItemtoDropManager", "fields": {"pickupVButton": "Shown"}},
         {"type": "Zimbrel_ItemtoHoldManager", "fields": {"pickupVButton": "Shown"}}]}
    ]})",
                                 "picking.json", error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->build(w.rt, error)) << error;
    auto* cup = w.rt.find("Cup")->getComponent<Zimbrel_ItemtoHoldPickup>();
    EXPECT_FALSE(cup->useOnce);
    EXPECT_EQ(cup->increaseAmount, 10);
    EXPECT_FLOAT_EQ(cup->audioVolume, 0.5f);
    ASSERT_EQ(cup->item_to_hide.size(), 1u);
    // Compares with the found object itself, so the name in the file must have been resolved to
    // that object and not just stored.
    EXPECT_EQ(cup->item_to_hide[0].get(), w.rt.find("Hidden"));
    auto* drop = w.rt.find("Place")->getComponent<Zimbrel_ItemtoDrop>();
    EXPECT_TRUE(drop->useOnce);
    EXPECT_FLOAT_EQ(drop->audioVolume, 0.69f);
    auto* all = w.rt.find("Mother")->getComponent<PickDropAll>();
    EXPECT_EQ(all->pickupKey, "G");
    EXPECT_FLOAT_EQ(all->pickupDistance, 3);
    auto* hold = w.rt.find("Mother")->getComponent<Zimbrel_ItemtoHoldManager>();
    // PickDropAll on the same object was given "G" and 3. The hold manager still has "F" and 5, so
    // each manager keeps its own settings.
    EXPECT_EQ(hold->pickupKey, "F");
    EXPECT_FLOAT_EQ(hold->pickupDistance, 5);
    EXPECT_EQ(hold->pickupVButton.get(), w.rt.find("Shown"));
}

} // namespace
