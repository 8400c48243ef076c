// Timed routines: waits of game time, real time and one frame; stopping by deactivation,
// by handle and by destruction.
#include "engine/log/Log.h"
#include "engine/runtime/HeadlessDriver.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Counts the resumptions of a routine that waits forever in a loop.
class Ticker : public Component {
public:
    // Read afresh on each pass of loop(), so it must be set before go(): the first wait is armed
    // during that call.
    enum class Kind { Game, Real, Frame } kind = Kind::Game;
    double seconds = 1;
    int ticks = 0;
    // Holds the frame of each resumption. The first segment is not among them, so after a single
    // go() there is one entry fewer than ticks.
    std::vector<std::uint64_t> frames;
    RoutineHandle handle;

    Routine loop() {
        ++ticks; // the first segment runs at once
        for (;;) {
            if (kind == Kind::Game)
                co_await WaitSeconds{seconds};
            else if (kind == Kind::Real)
                co_await WaitRealSeconds{seconds};
            else
                co_await NextFrame{};
            ++ticks;
            frames.push_back(Time::frameCount());
        }
    }
    // The first segment has already run by the time the handle is assigned; a refused start leaves
    // the handle false.
    void go() { handle = startRoutine(loop()); }
};

// Members are built in this order, and both the driver and the ticker need the runtime before
// them. A frame is 0.1 s, so ten frames make a second.
struct TickerWorld {
    Runtime rt;
    HeadlessDriver driver{rt, 0.1};
    Ticker& ticker = rt.createObject("T").addComponent<Ticker>();
};

TEST(Routine, FirstSegmentRunsAtOnceAndResumesInTheFirstFrameTheWaitHasElapsed) {
    TickerWorld s;
    s.ticker.seconds = 0.25;
    s.ticker.go();
    EXPECT_EQ(s.ticker.ticks, 1);
    s.driver.runFrames(3); // t = 0.3 >= 0.25
    EXPECT_EQ(s.ticker.frames, (std::vector<std::uint64_t>{3}));
    // A new wait counts from the moment of resumption, not from when the last one was due: counted
    // from 0.25, the second tick would have come at 0.5, in frame 5.
    s.driver.runFrames(3); // armed at 0.3, due 0.55: frame 6 (t = 0.6)
    EXPECT_EQ(s.ticker.frames, (std::vector<std::uint64_t>{3, 6}));
}

struct ScaleCase {
    Ticker::Kind kind;
    // Includes the tick of the first segment. Real waits of 0.2 s over ten frames of 0.1 s end in
    // every second frame, hence 1 + 5, while a game-time wait never gets past 1.
    int ticksAfterOneSecondAtScaleZero;
};

class RoutineAtTimeScaleZero : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoutineAtTimeScaleZero, GameTimeWaitsStandStillOthersGoOn) {
    TickerWorld s;
    s.ticker.kind = GetParam().kind;
    s.ticker.seconds = 0.2;
    s.ticker.go();
    // Set after go(), so the wait is already armed when the scale drops and must freeze all the
    // same.
    Time::setTimeScale(0);
    s.driver.runFrames(10); // one second of real time
    EXPECT_EQ(s.ticker.ticks, GetParam().ticksAfterOneSecondAtScaleZero);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoutineAtTimeScaleZero,
                         ::testing::Values(ScaleCase{Ticker::Kind::Game, 1},
                                           ScaleCase{Ticker::Kind::Real, 1 + 5},
                                           ScaleCase{Ticker::Kind::Frame, 1 + 10}));

TEST(Routine, RealTimeWaitOfTwoAndAHalfSecondsAtSixtyFramesLandsOnFrame150) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& t = rt.createObject("T").addComponent<Ticker>();
    t.kind = Ticker::Kind::Real;
    t.seconds = 2.5;
    t.go();
    // 2.5 s at 60 frames a second is 150 frames. The extra frame lets a resumption that is one
    // late show up as a wrong number instead of an empty list.
    driver.runFrames(151);
    ASSERT_FALSE(t.frames.empty());
    EXPECT_EQ(t.frames[0], 150u);
}

TEST(Routine, StoppedByDeactivationNeverResumesAndCanBeStartedAfresh) {
    TickerWorld s;
    s.ticker.go();
    s.driver.runFrames(10);
    EXPECT_EQ(s.ticker.ticks, 2);
    s.ticker.gameObject().setActive(false);
    s.ticker.gameObject().setActive(true);
    // Three seconds would bring three more ticks if switching the object back on revived the old
    // routine.
    s.driver.runFrames(30);
    EXPECT_EQ(s.ticker.ticks, 2);
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
    s.ticker.go();
    s.driver.runFrames(10);
    // Two from before, one from the new first segment and one from its wait of a second.
    EXPECT_EQ(s.ticker.ticks, 4);
}

TEST(Routine, DisablingTheComponentDoesNotStopIt) {
    TickerWorld s;
    s.ticker.go();
    s.ticker.setEnabled(false);
    s.driver.runFrames(10);
    EXPECT_EQ(s.ticker.ticks, 2);
}

TEST(Routine, StopByHandleAndOnDestroy) {
    TickerWorld s;
    s.ticker.go();
    s.ticker.stopRoutine(s.ticker.handle);
    s.driver.runFrames(20);
    EXPECT_EQ(s.ticker.ticks, 1);
    s.ticker.go();
    s.rt.destroy(s.ticker.gameObject());
    s.driver.runFrames(20);
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
}

TEST(Routine, StartingOnAnInactiveObjectLogsAndStartsNothing) {
    TickerWorld s;
    LogCapture log;
    s.ticker.gameObject().setActive(false);
    s.ticker.go();
    EXPECT_FALSE(s.ticker.handle);
    // loop() was called to make the argument before startRoutine refused it, so a count of 0 also
    // shows that making a Routine does not run its body.
    EXPECT_EQ(s.ticker.ticks, 0);
    EXPECT_TRUE(log.contains("Cannot start a routine on T (Ticker)"));
}

// A scene unloading switches its objects off; a routine a component starts from onDisable then
// (a task reported on the way out) starts nothing and is no error.
class StartsOnDisable : public Component {
public:
    bool started = false;
    void onDisable() override { started = static_cast<bool>(startRoutine(wait())); }
    Routine wait() { co_await WaitSeconds{1}; }
};

TEST(Routine, StartingOnAnObjectBeingDestroyedIsQuiet) {
    TickerWorld s;
    auto& leaving = s.rt.createObject("Leaving").addComponent<StartsOnDisable>();
    s.driver.runFrames(1);
    LogCapture log;
    s.rt.destroy(leaving.gameObject());
    s.driver.runFrames(2);
    EXPECT_FALSE(log.contains("Cannot start a routine"));
    EXPECT_EQ(s.rt.routines().runningCount(), 0u);
}

// A routine that switches its own object off must end cleanly at its next wait.
class SelfStopper : public Component {
public:
    int after = 0;
    Routine run() {
        co_await NextFrame{};
        // The routine is itself running here, and a coroutine may only be destroyed while
        // suspended, so stopping it has to wait until it reaches the next co_await.
        gameObject().setActive(false);
        ++after; // runs on to the next wait, as usual
        co_await NextFrame{};
        ++after;
    }
};

TEST(Routine, RoutineDeactivatingItsOwnObjectEndsAtItsNextWait) {
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& c = rt.createObject("S").addComponent<SelfStopper>();
    c.startRoutine(c.run());
    driver.runFrames(5);
    EXPECT_EQ(c.after, 1);
    EXPECT_EQ(rt.routines().runningCount(), 0u);
}

class Nested : public Component {
public:
    std::vector<std::string> trace;
    Routine child() {
        trace.push_back("child-start");
        co_await WaitSeconds{0.3};
        trace.push_back("child-end");
    }
    Routine parent() {
        trace.push_back("parent-start");
        // The child's first segment runs at once, inside the parent's start, and the parent goes
        // on in the same frame in which the child ends: frame 3 for a wait of 0.3 s.
        co_await child();
        trace.push_back("parent-end");
    }
};

TEST(Routine, AwaitingAChildRoutineResumesWhenItEnds) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    auto& n = rt.createObject("N").addComponent<Nested>();
    n.startRoutine(n.parent());
    EXPECT_EQ(n.trace, (std::vector<std::string>{"parent-start", "child-start"}));
    driver.runFrames(3);
    EXPECT_EQ(n.trace.back(), "parent-end");
    EXPECT_EQ(rt.routines().runningCount(), 0u);
}

} // namespace
