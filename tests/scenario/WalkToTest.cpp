// The walking bot behind "walk to": it gets round a wall by the on-screen stick (or the axes
// when there is no stick), and a walk that cannot arrive fails naming the object and why.
#include "engine/input/DragHandler.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "platform/fpcontroller/FpControllerTypes.h"
#include "platform/touchinput/TouchInputTypes.h"
#include "scenario/Commands.h"
#include "scenario/Parser.h"
#include "scenario/Runner.h"
#include "scenario/fpcontroller/FpControllerScenarioCommands.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Counts the drag movements that reach the stick's object.
class DragProbe : public engine::Component, public engine::DragHandler {
public:
    // The count is static because the test never holds the probe itself, which is made inside the
    // run. It therefore carries over from run to run and has to be reset before each walk.
    static inline int moves = 0;
    void onDrag(const engine::PointerEventData& /*data*/) override { ++moves; }
};

scenario::Outcome run(const std::string& lines, bool withStick = true) {
    // Types and commands are registered before the script is parsed. The registry is global and
    // this function runs several times in one process, so registering again has to be harmless.
    auto& r = engine::Registry::global();
    engine::registerEngineTypes(r);
    engine::registerPhysicsTypes(r);
    engine::registerNavigationTypes(r);
    platform::registerFpControllerTypes(r);
    platform::registerTouchInputTypes(r);
    registerFpControllerScenarioCommands();
    std::string text = "project " CRINDLE_SOURCE_DIR "/tests/fixtures/walkto/project.json\n"
                       "step 0.02\nload Nursery\nframes 2\n";
    // This has to follow the load, since the stick doesn't exist before it.
    if (!withStick) text += "deactivate Canvas/Stick\n";
    text += lines + "\n";
    std::string error;
    auto script = scenario::parseScript(text, "walk.scenario", error);
    // A script that doesn't parse becomes a failure with its own prefix, so a test can tell a
    // refused line from a walk that ran and failed.
    if (!script) return scenario::Outcome::fail("refused: " + error);
    scenario::RunOptions options;
    // The listener keeps a reference to the context, which must live as long as scenes can still
    // be loaded.
    options.setup = [](scenario::Context& ctx) {
        // The probe joins the stick once the scene is there.
        ctx.runtime().scenes().addLoadedListener([&ctx](engine::Scene&, engine::LoadSceneMode) {
            if (auto* stick = ctx.object("Canvas/Stick")) stick->addComponent<DragProbe>();
        });
    };
    return scenario::runScript(*script, options);
}

// The same walk is made twice, and the probe's count tells which control was used. At 0.02 s a
// frame, 3.5 s of walking is 175 frames, so the stick must have been moved more than 175 times.
TEST(WalkTo, GetsRoundTheWallByTheStickOrTheAxes) {
    DragProbe::moves = 0;
    scenario::Outcome withStick = run("walk to Level/Crib within 0.2 in 10\n"
                                      "expect position Player 5 0 0 within 0.25");
    EXPECT_TRUE(withStick.passed()) << withStick.message();
    // Round the end of the 12-long wall is over 14 long: more than 3.5 s at 4 a second.
    EXPECT_GT(DragProbe::moves, 3.5 / 0.02);

    // Without this reset the movements of the first walk would spoil the check for zero below.
    DragProbe::moves = 0;
    scenario::Outcome withAxes = run("walk to Level/Crib within 0.2 in 10\n"
                                     "expect position Player 5 0 0 within 0.25",
                                     false);
    EXPECT_TRUE(withAxes.passed()) << withAxes.message();
    EXPECT_EQ(DragProbe::moves, 0);
}

// One second at 4 a second covers about 4 of the more than 14 needed. The text is compared up to
// where the player stopped, as the place itself is not fixed here.
TEST(WalkTo, TimeTooShortFailsWithWhereThePlayerStopped) {
    scenario::Outcome o = run("walk to Level/Crib within 0.2 in 1");
    ASSERT_FALSE(o.passed());
    EXPECT_NE(o.message().find("walk.scenario:5: walk to Level/Crib: not within 0.2 of Level/Crib "
                               "after 1 s; the player stopped "),
              std::string::npos)
        << o.message();
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LostCase {
    const char* name;
    const char* lines;
    const char* message; // a fragment of the failure
};

class WalkToFails : public ::testing::TestWithParam<LostCase> {};

TEST_P(WalkToFails, NamingTheObjectAndWhy) {
    scenario::Outcome o = run(GetParam().lines);
    ASSERT_FALSE(o.passed());
    EXPECT_NE(o.message().find(GetParam().message), std::string::npos) << o.message();
}

// The two pen cases make the same walk and look for different parts of one message: the time that
// ran out, and how near the mesh comes. The fragments leave out the line number, so ControlsOff
// can put a command before its walk.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkToFails,
    ::testing::Values(
        LostCase{"ShutInAPen", "walk to Level/Playpen/Toy within 0.3 in 8",
                 "walk to Level/Playpen/Toy: not within 0.3 of Level/Playpen/Toy after 8 s; the "
                 "player stopped "},
        LostCase{"ShutInAPenSaysTheMeshEnds", "walk to Level/Playpen/Toy within 0.3 in 8",
                 "(the navigation mesh comes no nearer to it than "},
        LostCase{"OffTheMesh", "walk to Level/Kite within 0.3 in 8",
                 "walk to Level/Kite: no way there; it stands at (40, 0, 40), away from the "
                 "navigation mesh the player walks on"},
        LostCase{"NoSuchObject", "walk to Level/Nobody within 0.3 in 8",
                 "walk to Level/Nobody: no object at Level/Nobody"},
        LostCase{"ControlsOff",
                 "set Player FirstPersonPlayer.controlsEnabled false\n"
                 "walk to Level/Crib within 0.3 in 2",
                 "(the player's controls are off)"}),
    [](const auto& c) { return std::string(c.param.name); });

// The lines lack a time limit, lack a distance, give a negative distance and lack a target, in
// that order.
TEST(WalkTo, BadLinesAreRefusedBeforeAnythingRuns) {
    for (const char* line : {"walk to Level/Crib within 0.3", "walk to Level/Crib in 3",
                             "walk to Level/Crib within -1 in 3", "walk to within 0.3 in 3"}) {
        scenario::Outcome o = run(line);
        // Searching backwards from position 0 can match at the very start only, so this checks the
        // prefix.
        EXPECT_EQ(o.message().rfind("refused: ", 0), 0u) << line << ": " << o.message();
    }
}

} // namespace
