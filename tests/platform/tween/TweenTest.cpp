// The tweening library in a running runtime: what each tween moves, delays, loops, real and
// game time, stopping, destroyed elements and the order of start and completion actions.
// Frames of 0.25 s keep every sampled point exact.
#include "platform/tween/Tween.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace platform::tween;

namespace {

// Runs tweens inside a real Runtime, steps it frame by frame and compares the moved properties,
// handles and callbacks with values worked out by hand. Creating a tween moves nothing; the
// following frames advance it, between update and lateUpdate, and a finished or stopped tween
// leaves the running count. The common fixture offers one element with a transform, a rect and a
// canvas group, while the parameterised tests build a small runtime of their own. Most
// expectations use the linear ease, so a value is simply the start plus the elapsed share of the
// distance.
constexpr double kFrame = 0.25;

// The order of the members matters: the runtime must exist before it creates the element, and the
// element before its components are added.
struct TweenWorld : testing::Test {
    Runtime rt;
    GameObject& element = rt.createObject("Panel");
    RectTransform& rect = element.addComponent<RectTransform>();
    CanvasGroup& group = element.addComponent<CanvasGroup>();
    Transform& transform = element.transform();

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
};

TEST_F(TweenWorld, EachPropertyRunsFromItsValueAtTheStartToTheEnd) {
    transform.setLocalScale({1, 1, 1});
    rect.setAnchoredPosition({0, 100});
    // The anchored position takes its depth from the transform, so the 3D tween below starts from
    // (0, 100, 8) and not from depth 0.
    transform.setLocalPosition({0, 0, 8});
    group.setAlpha(1);
    auto& other = rt.createObject("Prop");
    scaleTo(transform, {3, 5, 1}, 1).setEase(Ease::Linear);
    anchorTo3D(rect, {40, 0, 0}, 1).setEase(Ease::Linear);
    fadeTo(group, 0, 1).setEase(Ease::Linear);
    moveTo(other.transform(), {4, 0, -4}, 1).setEase(Ease::Linear);
    EXPECT_EQ(runningTweens(), 4);

    frames(2);
    // Two frames are 0.5 s of 1 s, so each property is half way: scale x from 1 to 3 gives 2, y
    // from 1 to 5 gives 3, and the anchored position from (0, 100, 8) to (40, 0, 0) gives (20, 50,
    // 4).
    EXPECT_EQ(transform.localScale(), (Vector3{2, 3, 1}));
    EXPECT_EQ(rect.anchoredPosition3D(), (Vector3{20, 50, 4}));
    EXPECT_EQ(group.alpha(), 0.5f);
    EXPECT_EQ(other.transform().localPosition(), (Vector3{2, 0, -2}));

    frames(2);
    EXPECT_EQ(transform.localScale(), (Vector3{3, 5, 1}));
    EXPECT_EQ(rect.anchoredPosition3D(), (Vector3{40, 0, 0}));
    EXPECT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(runningTweens(), 0);

    // The 2D anchored tween leaves the depth alone.
    transform.setLocalPosition({0, 0, 7});
    anchorTo(rect, {10, 10}, 0.5f);
    frames(2);
    EXPECT_EQ(rect.anchoredPosition3D(), (Vector3{10, 10, 7}));
}

// Records the element's x in update and in lateUpdate.
struct FrameProbe : Component {
    // Each frame adds two entries, the update reading first and the lateUpdate reading second.
    std::vector<float> seen;
    void update() override { seen.push_back(transform().localPosition().x); }
    void lateUpdate() override { seen.push_back(transform().localPosition().x); }
};

// Starts a depth tween from its update when told to.
struct UpdateStarter : Component {
    // Cleared as soon as it is used, so one request makes one tween instead of one per frame.
    bool go = false;
    void update() override {
        if (!go) return;
        go = false;
        moveTo(transform(), {0, 0, 8}, 1).setEase(Ease::Linear);
    }
};

TEST_F(TweenWorld, TweensAdvanceAfterUpdateAndBeforeLateUpdateFromTheFrameAfterTheyWereMade) {
    auto& probe = element.addComponent<FrameProbe>();
    rt.frame(kFrame); // the probe's start
    probe.seen.clear();
    moveTo(transform, {4, 0, 0}, 1).setEase(Ease::Linear);
    frames(2);
    // In the first frame update still sees 0 and lateUpdate sees 1; in the second they see 1 and
    // 2. A tween step before update would give 1, 1, 2, 2 instead.
    EXPECT_EQ(probe.seen, (std::vector<float>{0, 1, 1, 2}));

    // Made in update: that frame's time passed before the tween existed.
    auto& starter = rt.createObject("Starter").addComponent<UpdateStarter>();
    // Lets the new component get through its first frame before it is told to go.
    frames(1);
    starter.go = true;
    frames(1);
    // Tweens step after update, so this one already existed when that step came, yet it must not
    // use up the frame. The next frame moves it by a quarter of 8, which is 2.
    EXPECT_EQ(starter.transform().localPosition().z, 0.0f);
    frames(1);
    EXPECT_EQ(starter.transform().localPosition().z, 2.0f);
}

TEST_F(TweenWorld, TheDefaultEaseIsOutQuad) {
    moveTo(transform, {4, 0, 0}, 1);
    frames(1);
    // After a quarter of the time OutQuad gives 1 - 0.75 squared, or 0.4375, so x is 1.75 where a
    // linear tween would give 1.
    EXPECT_FLOAT_EQ(transform.localPosition().x, 4 * 0.4375f);
}

// For the two Add modes the end is a turn added to the start; for the others it is the rotation to
// reach.
struct RotationCase {
    const char* name;
    RotateMode mode;
    Vector3 start, end;
    Quaternion halfway; // after half the duration
};

class RotationTween : public testing::TestWithParam<RotationCase> {};

TEST_P(RotationTween, TakesTheWayItsModeSays) {
    const RotationCase& c = GetParam();
    Runtime rt;
    Transform& t = rt.createObject("Dial").transform();
    t.setLocalEulerAngles(c.start);
    rotateTo(t, c.end, 1, c.mode).setEase(Ease::Linear);
    rt.frame(0.25);
    rt.frame(0.25);
    // Compares the angle between the two rotations, because different Euler angles can describe
    // the same rotation. The half-way point is checked since the end alone would not tell the
    // short way from the long one.
    EXPECT_LT(angleBetween(t.localRotation(), c.halfway), 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RotationTween,
    testing::Values(
        // 270 degrees forward is 90 back: the short way passes -45.
        RotationCase{
            "Shortest", RotateMode::Shortest, {0, 0, 0}, {0, 0, 270}, Quaternion::euler(0, 0, -45)},
        // A whole turn written as such is no turn at all the short way...
        RotationCase{"ShortestWholeTurn",
                     RotateMode::Shortest,
                     {0, 0, 0},
                     {0, 0, 360},
                     Quaternion::identity()},
        // ...and a real one beyond 360.
        RotationCase{"Beyond360",
                     RotateMode::Beyond360,
                     {0, 0, 0},
                     {0, 0, 360},
                     Quaternion::euler(0, 0, 180)},
        // Added about the element's own axes (applied after its start rotation)...
        RotationCase{"AddLocal",
                     RotateMode::AddLocal,
                     {0, 90, 0},
                     {90, 0, 0},
                     Quaternion::euler(0, 90, 0) * Quaternion::euler(45, 0, 0)},
        // ...or about the parent's (applied before it).
        RotationCase{"AddWorld",
                     RotateMode::AddWorld,
                     {0, 90, 0},
                     {0, 0, 90},
                     Quaternion::euler(0, 0, 45) * Quaternion::euler(0, 90, 0)}),
    [](const auto& p) { return std::string(p.param.name); });

// The 0.5 s delay uses up the first two frames. The second one reads the start value 2 and runs
// the start action with no progress yet; two frames later x is half way from 2 to 4, and two more
// bring it to 4.
TEST_F(TweenWorld, DelayWaitsThenReadsTheStartValueAndRunsTheStartActionOnce) {
    std::vector<std::string> events;
    moveTo(transform, {4, 0, 0}, 1)
        .setEase(Ease::Linear)
        .setDelay(0.5f)
        .onStart([&] {
            // Recording x inside the action shows that the start value is the one left by the move
            // during the delay.
            events.push_back("start x=" + std::to_string(int(transform.localPosition().x)));
        })
        .onComplete([&] { events.push_back("complete"); });
    frames(1);
    EXPECT_TRUE(events.empty());
    // Moved by someone else during the delay: the tween starts from there.
    transform.setLocalPosition({2, 0, 0});
    frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"start x=2"}));
    EXPECT_EQ(transform.localPosition().x, 2.0f);
    frames(2);
    EXPECT_EQ(transform.localPosition().x, 3.0f);
    frames(2);
    EXPECT_EQ(transform.localPosition().x, 4.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"start x=2", "complete"}));
}

// One loop setting with the positions it must produce; completes also decides whether the handle
// is still active once those frames have run.
struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> x; // after each frame of 0.25 s; the tween runs 0 -> 4 over 1 s
    bool completes;
};

class LoopingTween : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopingTween, PassesRunAsTheLoopSettingSays) {
    const LoopCase& c = GetParam();
    Runtime rt;
    Transform& t = rt.createObject("Bob").transform();
    int completions = 0;
    TweenHandle h =
        moveTo(t, {4, 0, 0}, 1).setEase(Ease::Linear).setLoops(c.loops, c.type).onComplete([&] {
            ++completions;
        });
    std::vector<float> seen;
    // The list of expected positions sets the number of frames, so a longer list also checks what
    // happens after the end.
    for (std::size_t i = 0; i < c.x.size(); ++i) {
        rt.frame(kFrame);
        seen.push_back(t.localPosition().x);
    }
    EXPECT_EQ(seen, c.x) << c.name;
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    EXPECT_EQ(h.isActive(), !c.completes);
}

// At the boundary between two passes Restart already shows the new pass's start, so frame 4 reads
// 0 and not 4, but the last pass stops on the end value. Yoyo reads 4 there and then runs back, so
// an even number of passes finishes at the start. The repeated last value in the finite cases
// shows that a finished tween stays put.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopingTween,
    testing::Values(
        LoopCase{"Once", 1, LoopType::Restart, {1, 2, 3, 4, 4, 4}, true},
        LoopCase{"ZeroMeansOnce", 0, LoopType::Yoyo, {1, 2, 3, 4, 4}, true},
        LoopCase{"RestartTwice", 2, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 4, 4}, true},
        LoopCase{"YoyoTwiceEndsAtTheStart", 2, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 0}, true},
        LoopCase{"YoyoThrice", 3, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4}, true},
        LoopCase{"EndlessRestart", kEndless, LoopType::Restart, {1, 2, 3, 0, 1, 2, 3, 0, 1}, false},
        LoopCase{"EndlessYoyo", kEndless, LoopType::Yoyo, {1, 2, 3, 4, 3, 2, 1, 0, 1}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenWorld, RealTimeTweensRunAtTimeScaleZeroAndGameTimeTweensWait) {
    auto& prop = rt.createObject("Prop");
    // Only the tween marked as real time may advance now; the other two take their time from the
    // scaled clock.
    Time::setTimeScale(0);
    anchorTo(rect, {40, 0}, 1).setEase(Ease::Linear).setRealTime(true);
    TweenHandle still = moveTo(prop.transform(), {4, 0, 0}, 1).setEase(Ease::Linear);
    // A game-time delay does not run out at time scale 0 either.
    TweenHandle waiting = fadeTo(group, 0, 0.25f).setDelay(0.25f);
    frames(2);
    EXPECT_EQ(rect.anchoredPosition().x, 20.0f);
    EXPECT_EQ(prop.transform().localPosition().x, 0.0f);
    EXPECT_EQ(group.alpha(), 1.0f);
    Time::setTimeScale(1);
    frames(1);
    // The third frame is the first one for game time: the real-time tween reaches three quarters
    // of 40, the other just one quarter of 4. That frame uses up the 0.25 s delay of the fade,
    // which is therefore still active.
    EXPECT_EQ(rect.anchoredPosition().x, 30.0f);
    EXPECT_EQ(prop.transform().localPosition().x, 1.0f);
    EXPECT_TRUE(still.isActive());
    EXPECT_TRUE(waiting.isActive());
}

TEST_F(TweenWorld, StoppingAnElementStopsEveryTweenOfItWhereItIsWithoutCompleting) {
    auto& other = rt.createObject("Other");
    int completions = 0;
    auto count = [&] { ++completions; };
    scaleTo(transform, {3, 3, 3}, 1).setEase(Ease::Linear).onComplete(count);
    anchorTo(rect, {40, 0}, 1).setEase(Ease::Linear).onComplete(count);
    fadeTo(group, 0, 1).setEase(Ease::Linear).onComplete(count);
    TweenHandle kept = scaleTo(other.transform(), {2, 2, 2}, 1).onComplete(count);
    frames(2);

    // Stopping by object finds the tweens on its transform, rect and group alike and returns how
    // many it stopped. They stay at the half-way values of the first two frames.
    EXPECT_EQ(stopTweensOf(element), 3);
    frames(4);
    EXPECT_EQ(transform.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(rect.anchoredPosition().x, 20.0f);
    EXPECT_EQ(group.alpha(), 0.5f);
    EXPECT_EQ(completions, 1); // the other object's tween only
    // The other object's tween had 0.5 s left and finished within the four further frames, giving
    // the single completion.
    EXPECT_FALSE(kept.isActive());
    EXPECT_EQ(stopTweensOf(element), 0);

    // By part: the element's scale only; by id: the tweens tagged with it.
    TweenHandle scale = scaleTo(transform, {1, 1, 1}, 1);
    TweenHandle fade = fadeTo(group, 1, 1).setId(7);
    TweenHandle slide = anchorTo(rect, {0, 0}, 1).setId(7);
    // The scale tween has no id set, and passing 0 must not be taken to mean such untagged tweens.
    EXPECT_EQ(stopTweensWithId(0), 0);
    // Passing a component instead of the object narrows the stop to the tweens of that component,
    // so the fade and the slide of the same element go on.
    EXPECT_EQ(stopTweensOf(transform), 1);
    EXPECT_FALSE(scale.isActive());
    EXPECT_TRUE(fade.isActive() && slide.isActive());
    EXPECT_EQ(stopTweensWithId(7), 2);
    EXPECT_EQ(runningTweens(), 0);

    // A single tween stops by its handle.
    TweenHandle h = scaleTo(transform, {1, 1, 1}, 1).onComplete(count);
    h.stop();
    EXPECT_FALSE(h.isActive());
    frames(5);
    // Stopping by handle runs no completion either, so the count is still the 1 from the other
    // object.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runningTweens(), 0);
}

TEST_F(TweenWorld, ADestroyedElementEndsItsTweensWithoutCallingAnything) {
    auto& badge = rt.createObject("Badge");
    auto& badgeGroup = badge.addComponent<CanvasGroup>();
    int completions = 0;
    TweenHandle onPanel = scaleTo(transform, {3, 3, 3}, 1).onComplete([&] { ++completions; });
    TweenHandle onGroup = fadeTo(badgeGroup, 0, 1).onComplete([&] { ++completions; });
    frames(1);
    // Destroying the object must end a tween on its transform; the next line checks the same for a
    // single destroyed component.
    rt.destroy(element);
    rt.destroy(badgeGroup); // the group alone; its object stays
    // More than enough frames for both 1 s tweens to finish, had they survived.
    frames(6);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(onPanel.isActive());
    EXPECT_FALSE(onGroup.isActive());
    EXPECT_EQ(runningTweens(), 0);
    onPanel.setEase(Ease::InBack).stop(); // harmless on a gone tween
}

// Starts a tween as it goes, as a component tidying up in onDisable might.
struct TweenOnDisable : Component {
    // Receives the handle of the late tween; it must point to something that outlives the runtime,
    // since onDisable runs while the runtime is being torn down.
    TweenHandle* made = nullptr;
    void onDisable() override { *made = scaleTo(transform(), {0, 0, 0}, 1); }
};

TEST(TweenRuntime, TweensDieWithTheirRuntimeWithoutCompletingAndNoneStartsAsItGoes) {
    int completions = 0;
    // Declared outside the block so that the handles can still be asked once the runtime is gone.
    TweenHandle h, late;
    {
        Runtime rt;
        GameObject& a = rt.createObject("A");
        h = scaleTo(a.transform(), {2, 2, 2}, 1).onComplete([&] { ++completions; });
        a.addComponent<TweenOnDisable>().made = &late;
        rt.frame(kFrame);
    }
    EXPECT_FALSE(h.isActive());
    EXPECT_FALSE(late.isActive());
    Runtime next;
    // Neither the old tween nor the one made during teardown may carry over into the next runtime,
    // and the new runtime must be able to run tweens of its own.
    EXPECT_EQ(runningTweens(), 0);
    Transform& b = next.createObject("B").transform();
    scaleTo(b, {2, 2, 2}, 0.25f).setEase(Ease::Linear);
    next.frame(kFrame);
    EXPECT_EQ(b.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenWorld, CompletionActionsRunInCreationOrderWithTheEndValueInPlace) {
    auto& second = rt.createObject("Second");
    std::vector<std::string> events;
    // Declared up front because the first completion action captures all of them by reference and
    // uses them after the later tweens have been created.
    TweenHandle first, follower, victim;
    first = scaleTo(transform, {2, 2, 2}, 0.5f).onComplete([&] {
        // The scale is already at its end value of 2 when the action runs, and the handle no
        // longer counts as active, so the extra text must not appear.
        events.push_back("first done at " + std::to_string(int(transform.localScale().x)) +
                         (first.isActive() ? ", still active" : ""));
        // Started from a completion: it waits for the next frame.
        follower = scaleTo(transform, {4, 4, 4}, 0.5f).setEase(Ease::Linear).onComplete([&] {
            events.push_back("follower done");
        });
        // Stopped before its own completion in the same frame: it never completes.
        victim.stop();
    });
    scaleTo(second.transform(), {3, 3, 3}, 0.5f).onComplete([&] {
        events.push_back("second done");
    });
    victim = fadeTo(group, 0, 0.5f).onComplete([&] { events.push_back("victim done"); });
    // All three tweens are due in the second frame. The first runs its action, starts the follower
    // and stops the victim; the second completes; the victim's turn would come last, but it is
    // already stopped.
    frames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"first done at 2", "second done"}));
    EXPECT_EQ(transform.localScale().x, 2.0f);
    EXPECT_TRUE(follower.isActive());
    frames(1);
    // The follower reads its start value 2 and makes its first step in this frame: half of the way
    // to 4 is 3.
    EXPECT_EQ(transform.localScale().x, 3.0f);
    frames(1);
    EXPECT_EQ(events.back(), "follower done");
}

TEST_F(TweenWorld, ANegativeDurationIsReportedAndPlaysAsZero) {
    // The report is made when the tween is created and not when it plays, so the capture has to
    // start before that call.
    LogCapture log;
    int completions = 0;
    scaleTo(transform, {2, 2, 2}, -1).onComplete([&] { ++completions; });
    EXPECT_TRUE(log.contains(
        "Tween of Panel: the duration is -1 s, and a tween cannot last a negative time; it "
        "plays as 0 s"));
    // A tween of 0 s still needs one frame to apply its end value and complete.
    frames(1);
    EXPECT_EQ(transform.localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenWorld, AZeroLengthEndlessTweenSitsAtItsEnd) {
    // With no length there is no pass to run forwards or back, so the yoyo setting must not swing
    // the rect back to its start. Being endless, the tween does not complete and stays active
    // until something stops it.
    TweenHandle h = anchorTo(rect, {5, 5}, 0).setLoops(kEndless, LoopType::Yoyo);
    frames(3);
    EXPECT_EQ(rect.anchoredPosition(), (Vector2{5, 5}));
    EXPECT_TRUE(h.isActive());
}

} // namespace
