// Clips and animators: keys interpolated and held, activation keys, clips read from the project
// form; the animator's transitions on booleans and triggers (a trigger consumed by the one
// transition that fires), Play, exit times, standing still while off and starting over after,
// and an animator set-up read from a scene file.
#include "engine/animation/Animator.h"

#include "engine/animation/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/scenefile/SceneFile.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks keyframe clips by themselves, then clips moving objects through an Animation, then the
// state machine of an Animator. Clips are parsed from JSON by one helper, which fails the calling
// test if the parser returns an error text. Most tests build a controller or clip, hand it to a
// component and run frames of a chosen length, since states and poses advance with the frames.
// Played clips are looked up by name in the global asset database, whereas the scene file test
// passes a database of its own to the build.
std::shared_ptr<AnimationClip> clip(const char* text) {
    auto c = std::make_shared<AnimationClip>();
    std::string err = AnimationClip::fromJson(nlohmann::json::parse(text), *c);
    EXPECT_EQ(err, "");
    return c;
}

// A door that swings 90 degrees in one second while its panel slides up and its lamp goes out
// half way.
const char* const kDoorOpen = R"({"curves": [
    {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]},
    {"path": "Panel", "property": "position", "keys": [[0.5, [0, 0, 0]], [1, [0, 2, 0]]]},
    {"path": "Lamp", "property": "active", "keys": [[0, true], [0.5, false]]}
]})";

TEST(AnimationClip, KeysInterpolateHoldAndSwitch) {
    auto open = clip(kDoorOpen);
    EXPECT_FLOAT_EQ(open->length, 1) << "the last key's time";
    const ClipCurve& swing = open->curves[0];
    const ClipCurve& panel = open->curves[1];
    const ClipCurve& lamp = open->curves[2];
    // The panel's first key is at 0.5, so before that it holds that key's value; at 0.75 it is
    // half way from 0 to 2, which gives 1. The row at 3 s lies past the last key and repeats the
    // end values.
    struct Case {
        float t, yaw, panelY;
        bool lampOn;
    } cases[] = {{0, 0, 0, true},          {0.25f, 22.5f, 0, true}, {0.5f, 45, 0, false},
                 {0.75f, 67.5f, 1, false}, {1, 90, 2, false},       {3, 90, 2, false}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(AnimationClip::evaluate(swing, c.t).y, c.yaw) << c.t;
        EXPECT_FLOAT_EQ(AnimationClip::evaluate(panel, c.t).y, c.panelY) << c.t;
        // An activation curve gives its value in x, where 0.5 or more means on. The key at 0.5
        // already counts at exactly 0.5, so the lamp is off there.
        EXPECT_EQ(AnimationClip::evaluate(lamp, c.t).x >= 0.5f, c.lampOn) << c.t;
    }
    EXPECT_FLOAT_EQ(open->localTime(2.5), 1) << "held at the end";
    // The same clip now wraps: with a length of 1, a time of 2.25 falls at 0.25 of the third
    // round.
    open->loop = true;
    EXPECT_FLOAT_EQ(open->localTime(2.25), 0.25f) << "wrapped";
}

// The whole message is compared, so a change of wording in the parser has to be made here too.
// Faults inside a curve are reported with that curve's index.
TEST(AnimationClip, BadClipsAreRefusedWithWhatIsWrong) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"curves": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]})",
         "curves[0]: \"property\" is one of position, rotation, scale and active"},
        {R"({"curves": [{"property": "scale", "keys": []}]})",
         "curves[0]: needs \"keys\", a list of [time, value] with at least one key"},
        {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})",
         "curves[0]: an activation key's value is true or false"},
        {R"({"curves": [{"property": "position", "keys": [[-1, [0, 0, 0]]]}]})",
         "curves[0]: a key's time is a number of seconds from 0"},
        {R"({"curves": [], "speed": 2})",
         "unknown key 'speed' (a clip has name, length, loop and curves)"},
    };
    for (const Case& c : cases) {
        AnimationClip out;
        EXPECT_EQ(AnimationClip::fromJson(nlohmann::json::parse(c.json), out), c.error);
    }
}

TEST(Animation, APlayedClipMovesTheObjectInGameTime) {
    // The database is global and outlives a test, so it is emptied before and after; otherwise
    // clips left by one test could be found by name in another.
    AssetDatabase::global().clear();
    auto open = clip(kDoorOpen);
    open->name = "Open";
    AssetDatabase::global().add(open);
    {
        Runtime rt;
        HeadlessDriver driver(rt, 0.25);
        auto& door = rt.createObject("Door");
        auto& panel = rt.createObject("Panel", &door.transform());
        auto& lamp = rt.createObject("Lamp", &door.transform());
        auto& anim = door.addComponent<Animation>();
        anim.play("Open");
        // Two frames of 0.25 s reach 0.5 s: half of the 90 degree swing, and exactly the key that
        // puts the lamp out.
        driver.runFrames(2);
        EXPECT_NEAR(door.transform().localEulerAngles().y, 45, 1e-3);
        EXPECT_FALSE(lamp.activeSelf());
        rt.time().timeScale = 0;
        driver.runFrames(4);
        EXPECT_NEAR(door.transform().localEulerAngles().y, 45, 1e-3) << "game time stands";
        rt.time().timeScale = 1;
        // Three more frames make 1.25 s of game time, past the one-second clip, so this also shows
        // that the end pose stays once playing has stopped.
        driver.runFrames(3);
        EXPECT_NEAR(door.transform().localEulerAngles().y, 90, 1e-3);
        EXPECT_NEAR(panel.transform().localPosition().y, 2, 1e-5);
        EXPECT_FALSE(anim.isPlaying()) << "played to its end";
    }
    AssetDatabase::global().clear();
}

// Parameters and states are referred to by their position in these lists, so inserting or
// reordering an entry means renumbering the transitions below. Idle is first and is where the
// animator starts. No transition leads to Death, so it is reached only by play().
AnimatorController guardController() {
    AnimatorController c;
    c.parameters = {{"Walk", ParameterType::Bool, 0},
                    {"Run", ParameterType::Bool, 0},
                    {"OnHit", ParameterType::Trigger, 0},
                    {"Speed", ParameterType::Float, 0}};
    c.states = {{"Idle", nullptr, 1},
                {"Walk", nullptr, 1},
                {"Run", nullptr, 1},
                {"Hit", nullptr, 1},
                {"Death", nullptr, 1}};
    using T = AnimatorCondition::Test;
    // Each entry is source state, target state, conditions and exit time. A source of -1 matches
    // any state and an exit time of -1 means none is waited for; a condition starts with its
    // parameter's index, and all conditions of a transition must hold.
    c.transitions = {
        {-1, 3, {{2, T::Triggered, 0}}, -1},               // any -> Hit on OnHit
        {0, 1, {{0, T::IsTrue, 0}}, -1},                   // Idle -> Walk
        {1, 2, {{1, T::IsTrue, 0}, {3, T::Above, 1}}, -1}, // Walk -> Run when Run and Speed > 1
        {1, 0, {{0, T::IsFalse, 0}}, -1},                  // Walk -> Idle
        {3, 0, {}, 0},                                     // Hit -> Idle at once after one step
    };
    return c;
}

TEST(Animator, TransitionsFireOnBooleansAndTriggersAreConsumed) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& anim = rt.createObject("Guard").addComponent<Animator>();
    anim.setController(guardController());
    EXPECT_EQ(anim.currentStateName(), "Idle");
    anim.setBool("Walk", true);
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Walk");
    anim.setBool("Run", true);
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Walk") << "Speed is not above 1 yet";
    anim.setFloat("Speed", 5);
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Run");

    anim.setTrigger("OnHit");
    // Setting a trigger twice before a step is the same as setting it once; a second use would
    // show as another Hit later.
    anim.setTrigger("OnHit");
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Hit");
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Idle") << "the trigger was used up by one transition";
    // Walk is still true, so Idle leads straight on. It takes a frame of its own because a step
    // fires one transition at most, which is why Idle could be seen before.
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Walk");
}

TEST(Animator, PlayJumpsAndUnknownNamesAreReportedOnce) {
    Runtime rt;
    HeadlessDriver driver(rt);
    LogCapture log;
    auto& anim = rt.createObject("Guard").addComponent<Animator>();
    anim.setController(guardController());
    anim.play("Death");
    // play() switches the state at once, without waiting for a frame.
    EXPECT_EQ(anim.currentStateName(), "Death");
    driver.runFrames(3);
    EXPECT_EQ(anim.currentStateName(), "Death") << "no way out of it";
    anim.play("Dance");
    EXPECT_TRUE(log.contains("Guard (Animator): cannot play the state 'Dance'"));
    anim.setBool("Shoot", true);
    // Repeated on purpose: the same unknown name must be logged only the first time.
    anim.setBool("Shoot", true);
    // Walk exists but is a Bool, so the type has to match as well as the name.
    anim.setTrigger("Walk");
    EXPECT_FALSE(anim.getBool("Shoot"));
    EXPECT_EQ(log.count("cannot set 'Shoot'"), 1);
    EXPECT_EQ(log.count("no trigger parameter of that name"), 1);
}

TEST(Animator, StandsStillWhileOffAndStartsOverWhenBack) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& anim = rt.createObject("Guard").addComponent<Animator>();
    anim.setController(guardController());
    anim.setBool("Walk", true);
    anim.setEnabled(false);
    driver.runFrames(2);
    EXPECT_EQ(anim.currentStateName(), "") << "off: no state, parameters back to their start";
    EXPECT_FALSE(anim.getBool("Walk"));
    // Parameters are reset when the component goes off, not when it comes back, so a value set in
    // between survives and drives the first step after.
    anim.setBool("Walk", true);
    anim.setEnabled(true);
    EXPECT_EQ(anim.currentStateName(), "Idle");
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Walk") << "a value set while off counts";
}

TEST(Animator, SamplesItsStateClipAndExitTimeWaitsForTheClip) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.25);
    auto open = clip(kDoorOpen);
    AnimatorController c;
    c.states = {{"Opening", open, 1}, {"Open", nullptr, 1}};
    // There are no conditions, only an exit time of 1, which this one-second clip reaches in the
    // fourth frame of 0.25 s. Three frames give 0.75 s and a yaw of 67.5.
    c.transitions = {{0, 1, {}, 1}};
    auto& door = rt.createObject("Door");
    // The clip's paths name these two children, so they have to exist under the door for its
    // curves to have something to move.
    rt.createObject("Panel", &door.transform());
    rt.createObject("Lamp", &door.transform());
    auto& anim = door.addComponent<Animator>();
    anim.setController(c);
    driver.runFrames(3);
    EXPECT_EQ(anim.currentStateName(), "Opening");
    EXPECT_NEAR(door.transform().localEulerAngles().y, 67.5f, 1e-3);
    driver.runFrames(1);
    EXPECT_EQ(anim.currentStateName(), "Open");
}

TEST(Animator, SetUpFromASceneFileAndBadSetUpsRefused) {
    // The scene text names the component type as a string, so the engine's types have to be
    // registered before a scene can be built from it.
    registerEngineTypes(Registry::global());
    Runtime rt;
    HeadlessDriver driver(rt);
    AssetDatabase assets;
    auto walk = clip(
        R"({"loop": true, "curves": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 1]]]}]})");
    // The JSON gives no name, and the controller finds its clip by this one.
    walk->name = "GuardWalk";
    assets.add(walk);
    // States are named here instead of numbered, with "any" as the source that matches every
    // state. A boolean condition needs "is", while a trigger is given by name alone.
    const char* text = R"({"objects": [{"name": "Guard", "components": [{"type": "Animator",
        "fields": {"controller": {
          "parameters": [{"name": "Walk", "type": "bool"}, {"name": "OnHit", "type": "trigger"}],
          "states": [{"name": "Idle"}, {"name": "Walk", "clip": "GuardWalk"}, {"name": "Hit"}],
          "default": "Idle",
          "transitions": [
            {"from": "Idle", "to": "Walk", "when": [{"parameter": "Walk", "is": true}]},
            {"from": "any", "to": "Hit", "when": [{"parameter": "OnHit"}]}
          ]}}}]}]})";
    std::string error;
    auto file = SceneFile::parse(text, "guard.json", error);
    ASSERT_TRUE(file) << error;
    ASSERT_TRUE(file->build(rt, error, nullptr, nullptr, &assets)) << error;
    auto* anim = rt.find("Guard")->getComponent<Animator>();
    anim->setBool("Walk", true);
    driver.runFrames(1);
    EXPECT_EQ(anim->currentStateName(), "Walk");

    // Each controller has a single fault: an unknown parameter, an unknown default state, a clip
    // that is not in the database, and a trigger given a test.
    struct Case {
        const char* controller;
        const char* error;
    } cases[] = {
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle", "when": [{"parameter": "Run", "is": true}]}]})",
         "transitions[0]: no parameter named 'Run'"},
        {R"({"states": [{"name": "Idle"}], "default": "Walk"})",
         "\"default\": no state named 'Walk'"},
        {R"({"states": [{"name": "Idle", "clip": "GuardRun"}]})",
         "state 'Idle': no animation named 'GuardRun' in the project's assets"},
        {R"({"parameters": [{"name": "Hit", "type": "trigger"}], "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": [{"parameter": "Hit", "is": true}]}]})",
         "transitions[0]: condition on trigger 'Hit': a trigger takes no test"},
    };
    for (const Case& c : cases) {
        std::string scene =
            std::string(
                R"({"objects": [{"name": "Guard", "components": [{"type": "Animator", "fields": {"controller": )") +
            c.controller + "}}]}]}";
        auto bad = SceneFile::parse(scene, "guard.json", error);
        // Either step may refuse the scene, and the message ends up in the same string. A failed
        // parse gives no file, so it must be checked before building.
        bool built = bad && bad->build(rt, error, nullptr, nullptr, &assets);
        EXPECT_FALSE(built);
        // The prefix leads from file to object to field, so the fault can be found in a large
        // scene.
        EXPECT_EQ(error, std::string("guard.json: Guard: field 'Animator.controller': ") + c.error);
    }
}

} // namespace
