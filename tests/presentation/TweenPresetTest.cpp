// The tween presets and the two hand-written animations, built from a scene file as the game's
// scenes build them: time scale 0, TweenManager's defaults, restarts on reactivation (the fade
// included), RectTweener's completion hook, bad data, and the pulse's frame count.
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "platform/tween/Tween.h"
#include "presentation/PresentationTypes.h"
#include "presentation/RectTweener.h"
#include "presentation/TweenManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Frames of 0.25 s keep the sampled points exact.
constexpr double kFrame = 0.25;

// Builds scenes from JSON and steps the runtime by hand. With the presets' default duration of 1
// second, four frames of kFrame are one whole tween and two are its middle, which is where most
// expectations are read.
struct PresetWorld : testing::Test {
    Runtime rt;
    LogCapture log;

    PresetWorld() {
        registerEngineTypes(Registry::global());
        registerPresentationTypes(Registry::global());
    }

    /// Builds `objects` (the JSON of a scene's object list); they come to life at once.
    void build(const std::string& objects) {
        std::string error;
        auto file = SceneFile::parse(R"({"objects": )" + objects + "}", "presets.json", error);
        ASSERT_TRUE(file) << error;
        ASSERT_TRUE(file->build(rt, error)) << error;
    }
    GameObject& at(const char* path) {
        GameObject* o = rt.findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Calls the runtime directly with a fixed step, so n frames are exactly n quarters of a second
    // of real time. Game time follows only as far as the time scale allows.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    // The object at the path must exist and have a RectTransform; the result is used without a
    // check.
    Vector2 anchored(const char* path) {
        return at(path).getComponent<RectTransform>()->anchoredPosition();
    }
    float alpha(const char* path) { return at(path).getComponent<CanvasGroup>()->alpha(); }
};

// Model starts inactive so that the test can give it a z before its preset reads the position. The
// other objects start as soon as the scene is built.
const char* kPausedScene = R"([
  {"name": "Pop", "components": [{"type": "RectTransform"},
    {"type": "RectTweener", "fields": {"startVector": [0, 0, 0], "endVector": [1, 1, 1]}}]},
  {"name": "Slide", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
    {"type": "TweenManager", "fields": {"isX": true, "endX": 100, "isY": false, "isFade": true}}]},
  {"name": "Install", "components": [{"type": "InstallButtonAnimation"}]},
  {"name": "Model", "active": false, "components": [{"type": "TweenManager3D", "fields": {"endY": 4, "isZ": false}}]},
  {"name": "Spinner", "components": [{"type": "continous_rotation"}]}
])";

TEST_F(PresetWorld, AtTimeScaleZeroTheInterfaceAndThePulseGoOnWhileTheWorldStandsStill) {
    // Set before the scene is built, because its objects start their tweens at once and none of
    // them may get a moment of running game time.
    Time::setTimeScale(0);
    build(kPausedScene);
    // Its z is taken as it is when it becomes active.
    at("Model").transform().setLocalPosition({0, 0, 7});
    at("Model").setActive(true);
    // Half a second of real time, half of each one-second tween: scale 0.5, x 50 of 100, fade 0.5.
    // The pulse counts frames instead, two steps of 0.01 down from 1, which gives 0.98.
    frames(2);
    EXPECT_EQ(at("Pop").transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(anchored("Slide").x, 50.0f);
    EXPECT_EQ(alpha("Slide"), 0.5f);
    EXPECT_FLOAT_EQ(at("Install").transform().localScale().x, 0.98f);
    EXPECT_EQ(at("Model").transform().localPosition(), (Vector3{0, 0, 7}));
    EXPECT_EQ(at("Spinner").transform().localRotation(), Quaternion::identity());

    Time::setTimeScale(1);
    frames(2);
    // Half a second of game time: half way up, z left alone; 25 degrees of spin.
    EXPECT_EQ(at("Model").transform().localPosition(), (Vector3{0, 2, 7}));
    // Compared as an angle between rotations, since the accumulated quaternion need not match the
    // expected one bit for bit.
    EXPECT_NEAR(
        angleBetween(at("Spinner").transform().localRotation(), Quaternion::euler(0, 0, 25)), 0,
        0.01f);
    // The interface has now had four frames, a full second of real time, and is at its end while
    // the model is only half way.
    EXPECT_EQ(anchored("Slide").x, 100.0f);
}

TEST_F(PresetWorld, ATweenManagerAtItsDefaultsPinsYToZeroAndLeavesXAlone) {
    build(R"([{"name": "Title", "active": false, "components": [
      {"type": "RectTransform", "fields": {"anchoredPosition": [30, 40]}},
      {"type": "TweenManager"}]}])");
    auto* m = at("Title").getComponent<Vantor::TweenManager>();
    // The defaults are read while the object is still inactive, so they are checked before any
    // tween can act on it.
    EXPECT_TRUE(m->isPosition && m->isY && !m->isX && !m->isScale && !m->isFade);
    EXPECT_EQ(m->startScale, 2.0f);
    EXPECT_EQ(m->endScale, 1.0f);
    EXPECT_EQ(m->startFadeVal, 1.0f);
    EXPECT_EQ(m->endFadeVal, 0.0f);
    EXPECT_EQ(m->duration, 1.0f);
    EXPECT_EQ(m->ease, platform::tween::Ease::Linear);

    at("Title").setActive(true);
    // The first pass checks before a frame has run, so y must go from 40 to 0 on activation
    // itself. The sixth comes after 1.25 seconds, past the end of the tween. The start scale of 2
    // must not show, as scaling is off.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(anchored("Title"), (Vector2{30, 0})) << "frame " << i;
        EXPECT_EQ(at("Title").transform().localScale(), Vector3::one());
        frames(1);
    }
}

TEST_F(PresetWorld, ReactivationStopsEveryEarlierTweenItsFadeIncludedAndStartsAgain) {
    build(R"([{"name": "Toast", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "TweenManager", "fields": {"isPosition": false, "isFade": true, "fadeDelay": 0.5,
        "isScale": true, "startScale": 0, "delayDuration": 0.5}}]}])");
    // One second, less the delay of 0.5, leaves the fade half way from 1 to 0.
    frames(4);
    EXPECT_EQ(alpha("Toast"), 0.5f);
    GameObject& toast = at("Toast");
    // Off and on without a frame between, so the restart has to be done by the activation itself
    // and cannot lean on an update to clean up.
    toast.setActive(false);
    toast.setActive(true);
    // Back at the start values; within the new delays nothing may move them, least of all the
    // earlier fade and scaling.
    frames(1);
    // Only 0.25 seconds of the new 0.5 delay have passed. Had the earlier fade survived, alpha
    // would have moved on to 0.25, and the earlier scaling would show 0.75 instead of zero.
    EXPECT_EQ(alpha("Toast"), 1.0f);
    EXPECT_EQ(toast.transform().localScale(), Vector3::zero());
    // The new fade and the new scaling. Leftovers from the first activation would make it more.
    EXPECT_EQ(platform::tween::runningTweens(), 2);
    frames(3);
    EXPECT_EQ(alpha("Toast"), 0.5f);
}

// Two presets share one object here: one fades the CanvasGroup and the other scales the transform.
// Both values at 0.5 and two running tweens show that neither start cancelled the other.
TEST_F(PresetWorld, APresetStopsWhatMovesTheLayoutButLeavesAnotherPresetsFadeAlone) {
    build(R"([{"name": "Badge", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "TweenManager", "fields": {"isPosition": false, "isFade": true}},
      {"type": "RectTweener", "fields": {"endVector": [1, 1, 1]}}]}])");
    frames(2);
    EXPECT_EQ(alpha("Badge"), 0.5f);
    EXPECT_EQ(at("Badge").transform().localScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(platform::tween::runningTweens(), 2);
}

TEST_F(PresetWorld, RectTweenerRestartsOnReactivationAndMovesTheAnchoredPositionWithDepth) {
    build(R"([{"name": "Card", "components": [{"type": "RectTransform"},
      {"type": "RectTweener", "fields": {"tweenType": "Position", "startVector": [0, -100, 5],
        "endVector": [0, 100, 5], "delay": 0.25, "ease": "Linear"}}]}])");
    // 0.75 seconds less the delay of 0.25 is half the tween, so y is midway between -100 and 100.
    // The depth is 5 at both ends and must be carried through to the local z.
    frames(3);
    EXPECT_EQ(anchored("Card"), (Vector2{0, 0}));
    EXPECT_EQ(at("Card").transform().localPosition().z, 5.0f);
    at("Card").setActive(false);
    at("Card").setActive(true);
    // Read before any frame: the start position is applied on activation and does not wait for the
    // delay to pass.
    EXPECT_EQ(anchored("Card"), (Vector2{0, -100}));
    // 1.25 seconds, exactly the delay of 0.25 plus the duration of 1.
    frames(5);
    EXPECT_EQ(anchored("Card"), (Vector2{0, 100}));
}

TEST_F(PresetWorld, RectTweenerRotatesByItsRotateMode) {
    // The two objects differ only in rotateMode. Half way through, the wheel has done 180 of its
    // 360 degrees, while the dial has not turned at all.
    build(R"([{"name": "Wheel", "components": [{"type": "RectTweener", "fields": {
      "tweenType": "Rotation", "endVector": [0, 0, 360], "rotateMode": "Beyond360"}}]},
      {"name": "Dial", "components": [{"type": "RectTweener", "fields": {
      "tweenType": "Rotation", "endVector": [0, 0, 360]}}]}])");
    frames(2);
    EXPECT_LT(angleBetween(at("Wheel").transform().localRotation(), Quaternion::euler(0, 0, 180)),
              0.01f);
    // The default mode never goes beyond 360 degrees: a whole turn is no turn.
    EXPECT_LT(angleBetween(at("Dial").transform().localRotation(), Quaternion::identity()), 0.01f);
}

TEST_F(PresetWorld, RectTweenersCompletionHookGivesASoundElementAnAudioSourceButNeverWhenLooping) {
    build(R"([
      {"name": "Sound", "components": [{"type": "RectTweener", "fields": {"isSound": true}}]},
      {"name": "Silent", "components": [{"type": "RectTweener"}]},
      {"name": "Loop", "components": [{"type": "RectTweener", "fields": {"isSound": true,
        "isLoop": true}}]},
      {"name": "Gone", "components": [{"type": "RectTweener", "fields": {"isSound": true}}]}
    ])");
    frames(2);
    // Destroyed half way through its tween. The three frames that follow pass the moment at which
    // it would have completed, so a hook that still fired for the lost object would show here.
    rt.destroy(at("Gone"));
    frames(3);
    AudioSource* added = at("Sound").getComponent<AudioSource>();
    ASSERT_NE(added, nullptr);
    // The hook adds the source but the source is not playing.
    EXPECT_FALSE(added->isPlaying());
    EXPECT_EQ(at("Silent").getComponent<AudioSource>(), nullptr);
    EXPECT_EQ(at("Loop").getComponent<AudioSource>(), nullptr);
    EXPECT_EQ(rt.findByPath("Gone"), nullptr);
    EXPECT_EQ(platform::tween::runningTweens(), 1); // the loop
}

TEST_F(PresetWorld, BadDataIsOneErrorLineAndTheRestRuns) {
    build(R"([
      {"name": "Late", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
        {"type": "TweenManager", "fields": {"duration": -1, "isX": true, "endX": 10,
          "isScale": true, "isFade": true}}]},
      {"name": "Flat", "components": [{"type": "RectTweener", "fields": {"tweenType": "Position"}}]},
      {"name": "Fine", "components": [{"type": "RectTweener", "fields": {"endVector": [2, 2, 2]}}]}
    ])");
    // Position, scale and fade all use this duration, yet the bad value is reported once and not
    // once for each group.
    EXPECT_EQ(log.count("duration is"), 1);
    EXPECT_TRUE(log.contains("Late (TweenManager): duration is -1; a tween cannot last a "
                             "negative time, so it plays as 0 s"));
    EXPECT_TRUE(log.contains("Flat (RectTweener): Position moves the anchored position, and "
                             "this object has no RectTransform; add one"));
    EXPECT_FALSE(log.contains("Tween of"));
    frames(4);
    // A length of 0 puts every group at its end.
    EXPECT_EQ(anchored("Late"), (Vector2{10, 0}));
    // Scale 1 and alpha 0 are the default end values of the TweenManager, as is 0 for y; only endX
    // was set in the data.
    EXPECT_EQ(at("Late").transform().localScale(), Vector3::one());
    EXPECT_EQ(alpha("Late"), 0.0f);
    EXPECT_EQ(at("Fine").transform().localScale(), (Vector3{2, 2, 2}));

    std::string error;
    // An unknown ease is caught while parsing, before any object is built, unlike the negative
    // duration above, which is reported when the preset runs.
    EXPECT_FALSE(SceneFile::parse(R"({"objects": [{"name": "X", "components": [{"type":
      "RectTweener", "fields": {"ease": "Wobbly"}}]}]})",
                                  "bad.json", error));
    // Looks for the component and field only, so the wording of the message may change as long as
    // it says where the bad value is.
    EXPECT_NE(error.find("RectTweener.ease"), std::string::npos) << error;
}

TEST_F(PresetWorld, ThePulseTurnsEvery12FramesSoAPulseIs24Frames) {
    build(R"([{"name": "Install", "components": [{"type": "InstallButtonAnimation"}]}])");
    Transform& t = at("Install").transform();
    std::vector<int> turns;
    float last = 1;
    bool down = true;
    for (int frame = 1; frame <= 40; ++frame) {
        // A usual frame length of a sixtieth. The quarter-second frames of the other test gave the
        // same step of 0.01, so the pulse depends on the number of frames and not on their length.
        rt.frame(1.0 / 60);
        float now = t.localScale().x;
        EXPECT_EQ(t.localScale().z, 0.0f);
        // True when the scale moves against the direction followed so far. The turn is seen one
        // frame late, so frame - 1 is stored: the scale is 0.89 in frame 11 and 0.90 in frame 12,
        // which records 11. The first frame is skipped, as there is no turn to find yet.
        if ((now > last) == down && frame > 1) {
            turns.push_back(frame - 1);
            down = !down;
        }
        last = now;
    }
    // Lowest at 0.89 after 11 frames, highest at 1.01 after 23, lowest again after 35.
    EXPECT_EQ(turns, (std::vector<int>{11, 23, 35}));

    // Deactivated while growing: back to full size, still growing when it returns.
    at("Install").setActive(false);
    // After 40 frames the scale is 0.94 and growing. The next frame must give 1.01, which needs
    // both the reset to 1 and the kept direction: without the reset it would be 0.95, and with the
    // direction reset as well 0.99.
    at("Install").setActive(true);
    rt.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(t.localScale().x, 1.01f);
}

} // namespace
