// The scenario runner against a scene built in code: a passing tour of the commands, failures
// that name file and line, time and input commands, restarts, and determinism.
#include "scenario/Runner.h"

#include "Lab.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

using scenario::Outcome;
using test::runLab;

namespace {

::testing::AssertionResult passes(const Outcome& o) {
    // The runner's message already holds the file, line and reason, so it becomes the text the
    // test prints in place of a bare "false".
    if (o.passed()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << o.message();
}

// Every core command once, each followed by what shows that it worked.
const char* const kTour = R"(# A tour of the runner's commands on the Lab scene.
load Lab
expect scene "Lab"
expect active Lab/Gadget
expect inactive Lab/Panel/Label      # its parent is off
expect present Lab/Panel/Label
expect absent Lab/Nothing
expect inactive Lab/Nothing          # inactive also passes for absent
expect text Lab/Panel/Label "hello"
expect log-contains "gadget start at 2026-01-01T00:00:00Z"

click Lab/Play
expect log "play clicked"
click Lab/Locked                     # not interactable: nothing happens
expect no-log "locked clicked"

call Lab/Gadget Gadget.Bump
call Lab/Gadget Gadget.Add 41
call Lab/Gadget Gadget.Scale 2       # a whole number for a float argument
call Lab/Gadget Gadget.Say "a # in quotes, and \"quotes\""
call Lab/Gadget Gadget.Aim @Lab/Plain
expect log "say a # in quotes, and \"quotes\""
expect log "aim Lab/Plain"
expect field Lab/Gadget Gadget.count 42
expect field Lab/Gadget Gadget.speed 3.00001   # numbers match within 1e-4
expect field Lab/Gadget Gadget.target "Lab/Plain"
expect call Lab/Gadget Gadget.Blend 2 0.25 returns 42.5
expect call Lab/Gadget Gadget.Bump returns null      # a method that answers nothing
expect component Lab/Gadget Gadget
expect no-component Lab/Plain Gadget
expect active-children Lab 5         # Panel is off

set Lab/Gadget Gadget.label "#1"
set Lab/Gadget Gadget.offset [1, 2.5, -3]
set Lab/Gadget Gadget.target "Lab/Play"
expect field Lab/Gadget Gadget.label "#1"
expect field Lab/Gadget Gadget.offset [1, 2.5, -3]
expect field Lab/Gadget Gadget.target "Lab/Play"
set Lab/Panel/Label Text.text "hi there"
expect text Lab/Panel/Label "hi there"

activate Lab/Panel
expect active Lab/Panel/Label
call Lab/Panel GameObject.SetActive false
expect inactive Lab/Panel
deactivate Lab/Gadget
expect inactive Lab/Gadget
activate Lab/Gadget

trigger enter Lab/Gadget Lab/Plain
trigger exit Lab/Gadget Lab/Plain
collide Lab/Gadget Lab/Play
expect log "enter Lab/Plain"
expect log "exit Lab/Plain"
expect log "hit Lab/Play"

focus false
pause true
frames 1
expect log "focus off"
expect log "paused"

pref set coins 50
pref set name "Ann Lee"
pref set gone 1
pref delete gone
expect pref coins 50
expect pref name "Ann Lee"
expect pref gone absent
expect pref never absent
store fresh
expect pref coins absent

mark
expect no-log "play clicked"         # before the mark
expect log-count "tick" 0
load Yard
expect scene "Yard"
expect absent Lab/Gadget
)";

// The commands build on one another, so their order matters. The count starts at 0, Bump makes it
// 1 and Add 41 makes it 42, which is why the count is checked before Bump is called again. Speed
// goes from 1.5 to 3 by Scale 2, and 3.00001 is off by 1e-5, inside the tolerance of 1e-4. A new
// command that changes the Gadget belongs after the checks that depend on its old state.
TEST(ScenarioRunner, TourOfTheCommandsPasses) {
    EXPECT_TRUE(passes(runLab(kTour)));
}

struct FailureCase {
    const char* lines;   // after "load Lab" on line 1
    const char* message; // the whole failure message
};

class ScenarioFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ScenarioFailure, StopsAtTheLineAndNamesFileAndLine) {
    Outcome o = runLab(std::string("load Lab\n") + GetParam().lines + "\nexpect log \"never\"\n",
                       "cases/fail.scenario");
    ASSERT_FALSE(o.passed());
    EXPECT_EQ(o.message(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Expectations, ScenarioFailure,
    ::testing::Values(
        FailureCase{"expect active Lab/Panel/Label",
                    "cases/fail.scenario:2: expected Lab/Panel/Label active, found it inactive "
                    "(inactive: Lab/Panel)"},
        FailureCase{"expect active Lab/Nope",
                    "cases/fail.scenario:2: expected Lab/Nope active, found no object there"},
        FailureCase{"expect inactive Lab/Gadget",
                    "cases/fail.scenario:2: expected Lab/Gadget inactive, found it active"},
        FailureCase{"expect absent Lab/Panel",
                    "cases/fail.scenario:2: expected Lab/Panel absent, found it present "
                    "(inactive)"},
        FailureCase{"expect present Lab/Nope",
                    "cases/fail.scenario:2: expected Lab/Nope present, found no object there"},
        FailureCase{"expect text Lab/Panel/Label \"bye\"",
                    "cases/fail.scenario:2: expected the text \"bye\" on Lab/Panel/Label, found "
                    "\"hello\""},
        FailureCase{"expect text Lab/Plain \"x\"",
                    "cases/fail.scenario:2: expected the text \"x\" on Lab/Plain, found no Text "
                    "on it"},
        FailureCase{"expect field Lab/Gadget Gadget.speed 1.5002",
                    "cases/fail.scenario:2: expected Gadget.speed = 1.5002 on Lab/Gadget, found "
                    "1.5"},
        FailureCase{"expect field Lab/Plain Gadget.count 0",
                    "cases/fail.scenario:2: expected Gadget.count = 0 on Lab/Plain, found no "
                    "Gadget on it"},
        FailureCase{"pref set k \"7\"\nexpect pref k 7",
                    "cases/fail.scenario:3: expected the stored key \"k\" = 7, found \"7\""},
        FailureCase{"expect pref k 0",
                    "cases/fail.scenario:2: expected the stored key \"k\" = 0, found absent"},
        FailureCase{"expect log \"gadget start\"",
                    "cases/fail.scenario:2: expected the log line \"gadget start\" since the "
                    "start, found none among 1 lines; the last was \"gadget start at "
                    "2026-01-01T00:00:00Z pick 814723\""},
        FailureCase{"mark\nexpect log-contains \"gadget\"",
                    "cases/fail.scenario:3: expected a log line containing \"gadget\" since the "
                    "mark, found none among 0 lines"},
        FailureCase{"expect no-log \"start\"",
                    "cases/fail.scenario:2: expected no log line containing \"start\" since the "
                    "start, found \"gadget start at 2026-01-01T00:00:00Z pick 814723\""},
        FailureCase{"seconds 2.5\nexpect log-count \"tick\" 3",
                    "cases/fail.scenario:3: expected 3 log lines containing \"tick\" since the "
                    "start, found 2"},
        FailureCase{"timescale 0.5\nexpect timescale 1",
                    "cases/fail.scenario:3: expected time scale 1, found 0.5"},
        FailureCase{"expect call Lab/Gadget Gadget.Blend 1 1 returns 2",
                    "cases/fail.scenario:2: expected Gadget.Blend on Lab/Gadget to return 2, "
                    "found 1.0"},
        FailureCase{"expect no-component Lab/Gadget Gadget",
                    "cases/fail.scenario:2: expected no Gadget on Lab/Gadget, found one"},
        FailureCase{"expect component Lab/Nope Gadget",
                    "cases/fail.scenario:2: expected a Gadget on Lab/Nope, found no object there"},
        FailureCase{"expect active-children Lab 6",
                    "cases/fail.scenario:2: expected 6 active children of Lab, found 5"},
        FailureCase{"expect scene \"Yard\"",
                    "cases/fail.scenario:2: expected the active scene \"Yard\", found \"Lab\""}));

// These commands act instead of checking, and they fail when their target is missing or can't take
// the action. The project has two scenes, so build index 7 is out of range. A drag on the Handle
// is answered by the Gadget above it, so switching the Gadget off leaves no handler, and the
// message names the inactive object.
INSTANTIATE_TEST_SUITE_P(
    Actions, ScenarioFailure,
    ::testing::Values(
        FailureCase{"click Lab/Plain", "cases/fail.scenario:2: no button on Lab/Plain"},
        FailureCase{"click Lab/Nope", "cases/fail.scenario:2: no object at Lab/Nope"},
        FailureCase{"call Lab/Plain Gadget.Bump", "cases/fail.scenario:2: no Gadget on Lab/Plain"},
        FailureCase{"call Lab/Gadget Gadget.Aim @Lab/Nope",
                    "cases/fail.scenario:2: no object at Lab/Nope"},
        FailureCase{"set Lab/Gadget Gadget.count \"many\"",
                    "cases/fail.scenario:2: cannot set Gadget.count on Lab/Gadget: expected an "
                    "integer, found the text \"many\""},
        FailureCase{"set Lab/Gadget Gadget.target \"Lab/Nope\"",
                    "cases/fail.scenario:2: cannot set Gadget.target on Lab/Gadget: no object at "
                    "path 'Lab/Nope'"},
        FailureCase{"drag Lab/Plain 0 0 1 1",
                    "cases/fail.scenario:2: nothing on Lab/Plain takes drags (no active, enabled "
                    "drag handler on it or above it) "},
        FailureCase{"deactivate Lab/Gadget\ndrag Lab/Gadget/Handle 0 0 1 1",
                    "cases/fail.scenario:3: nothing on Lab/Gadget/Handle takes drags (no active, "
                    "enabled drag handler on it or above it) (inactive: Lab/Gadget)"},
        FailureCase{"pointer drag Lab/Gadget by 10 0",
                    "cases/fail.scenario:2: Lab/Gadget is under no canvas, so it has no place on "
                    "the screen to drag from"},
        FailureCase{"load Nowhere",
                    "cases/fail.scenario:2: no scene named \"Nowhere\" in the project"},
        FailureCase{"load 7",
                    "cases/fail.scenario:2: no scene with build index 7 (the project has 2)"},
        FailureCase{"trigger enter Lab/Gadget Lab/Nope",
                    "cases/fail.scenario:2: no object at Lab/Nope"}));

TEST(ScenarioRunner, LoadWithoutScenesSaysToNameAProject) {
    std::string error;
    auto script = scenario::parseScript("frames 1\nload 0\n", "bare.scenario", error);
    ASSERT_TRUE(script) << error;
    Outcome o = scenario::runScript(*script, {});
    EXPECT_EQ(o.message(),
              "bare.scenario:2: no scenes to load: name a project first (project <path>)");
}

// Frames last 1/60 s at first, so 60 frames reach t 1.0, just short of the first tick, and one
// more reaches it. With time scale 0 the "seconds" command still ends, because it counts real
// time. The next tick is due at about 2.017: at 0.6 s a frame the game clock goes to 1.617, too
// early, and then to 2.217, which ticks.
TEST(ScenarioRunner, TimeCommandsDriveGameAndRealTime) {
    EXPECT_TRUE(passes(runLab(R"(
load Lab                  # frame 1: the clock starts at t 0.017, its first tick is due at 1.017
frames 59
expect log-count "tick" 0
seconds 0.01              # one whole frame
expect log-count "tick" 1
timescale 0               # game time stands still
seconds 5
expect log-count "tick" 1
expect timescale 0
timescale 2
step 0.3                  # 0.6 s of game time a frame
frames 1
expect log-count "tick" 1
frames 1
expect log-count "tick" 2
)")));
}

// A key command takes effect in the frame that follows it. Frame 2 sees Space go down, frames 3 to
// 5 hold it, and frame 6 sees it come up. Down and up given before the same frame must both be
// reported, not cancel out. The axis is logged in each of its two frames at 0.5, and nothing is
// added once it is back at 0.
TEST(ScenarioRunner, KeysAndAxesReachComponentsFromTheNextFrame) {
    EXPECT_TRUE(passes(runLab(R"(
load Lab                  # frame 1
key down Space            # names are not case-sensitive
frames 1
expect log "space down in frame 2"
frames 3                  # held: no second down
expect log-count "space down" 1
key up space
key down a
key up a                  # down and up before the same frame
frames 1
expect log "space up in frame 6"
expect log "a down in frame 6"
expect log "a up in frame 6"
axis Horizontal 0.5
frames 2
expect log-count "horizontal 0.500000" 2
axis horizontal 0
frames 1
expect log-count "horizontal" 2
)")));
}

// Movements split the way evenly: 100 by 50 in 4 steps makes the first one 25 12.5. A drag takes
// one frame more than it has movements, so the first fills frames 2 to 6, the second, with ten,
// frames 7 to 17, and the third begins in frame 18. The log isn't marked in between, so the count
// grows from 4 to 14.
TEST(ScenarioRunner, DragSendsBeginMovesAndEndOverFrames) {
    EXPECT_TRUE(passes(runLab(R"(
load Lab                          # frame 1
drag Lab/Gadget 0 0 100 50 4      # frames 2 to 6
expect log "drag begin 0 0 in frame 2"
expect log-count "drag to" 4
expect log "drag to 25 12.5"
expect log "drag to 100 50"
expect log "drag end 100 50 in frame 6"
drag Lab/Gadget 10 10 20 20       # ten movements by default
expect log-count "drag to" 14
drag Lab/Gadget/Handle 5 5 6 6 1  # no handler of its own: the Gadget above gets it
expect log "drag begin 5 5 in frame 18"
)")));
}

// After the restart no scene is active until the next load, and the count is 0 again instead of 5.
// The store and the wall clock carry on: the second start line reads two seconds past midnight,
// which tells it apart from the first.
TEST(ScenarioRunner, RestartKeepsTheStoreAndStartsTheRunAfresh) {
    EXPECT_TRUE(passes(runLab(R"(
load Lab
call Lab/Gadget Gadget.Add 5
pref set coins 10
seconds 2
restart
expect scene ""
expect pref coins 10
load Lab
expect field Lab/Gadget Gadget.count 0
expect log-count "gadget start at 2026-01-01T00:00:02Z" 1
)")));
}

// The first run must really write the key, hence the assertion; otherwise the second would find it
// absent for the wrong reason.
TEST(ScenarioRunner, EveryFileStartsWithAnEmptyStore) {
    ASSERT_TRUE(passes(runLab("pref set coins 10\n")));
    EXPECT_TRUE(passes(runLab("expect pref coins absent\n")));
}

// The Gadget logs the time and its random pick as it starts, so both commands have to come before
// the load.
TEST(ScenarioRunner, SeedAndClockSetTheRandomSourceAndTheWallClock) {
    EXPECT_TRUE(passes(runLab(R"(
seed 7
clock 2026-12-23T08:00:00Z 60
load Lab
expect log "gadget start at 2026-12-23T08:00:00Z pick 76308"
)")));
}

TEST(ScenarioRunner, TheSameFileTwiceGivesTheSameLog) {
    auto logOf = [] {
        // Each call has its own capture, so the second list can't contain lines of the first run.
        engine::LogCapture capture;
        Outcome o = runLab(kTour);
        // This is an expectation and not an assertion because a gtest assertion returns without a
        // value, which a function with a result can't do.
        EXPECT_TRUE(passes(o));
        std::vector<std::string> lines;
        for (auto& r : capture.records())
            lines.push_back(r.text);
        return lines;
    };
    std::vector<std::string> first = logOf();
    // Two empty logs would also be equal, so the first must hold a fair number of lines.
    EXPECT_GT(first.size(), 10u);
    EXPECT_EQ(first, logOf());
}

} // namespace
