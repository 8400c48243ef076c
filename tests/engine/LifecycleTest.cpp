// The hook order of the runtime's contract: awake, onEnable, start, onDisable, onDestroy.
#include "engine/runtime/HeadlessDriver.h"
#include "tests/engine/Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using test::addProbe;
using test::Journal;

namespace {

// Runs small scenes and compares the hooks their probes wrote to a journal with an expected
// string. Table rows build through loadBuiltScene, so objects wake together once build returns;
// the journal is then cleared, so a row with an act sees just what the act caused. The tests after
// the table create objects directly, which wakes them at once, and step frames with
// HeadlessDriver, because start and update come from a frame. The journal is declared before the
// runtime throughout, since probes keep a plain pointer to it.
struct LifecycleCase {
    const char* name;
    // Builds the scene (objects wake once it returns); returns nothing.
    std::function<void(Runtime&, Journal&)> build;
    // Runs after the scene is loaded and the journal cleared.
    std::function<void(Runtime&)> act;
    // The whole journal as label.hook entries parted by single spaces. The match is exact, so an
    // extra hook fails a row just as a missing or misplaced one does.
    const char* expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HookOrder) {
    const auto& c = GetParam();
    Journal j; // outlives the runtime, whose teardown still writes to it
    Runtime rt;
    test::loadBuiltScene(rt, "S", [&](Runtime& r) { c.build(r, j); });
    // A row that passes nullptr for act has an empty function here; its journal is left uncleared
    // and shows the waking itself.
    if (c.act) {
        j.clear();
        c.act(rt);
    }
    EXPECT_EQ(j.joined(), c.expected);
}

// Uses findByPath because rows look up objects that are switched off, which find does not return.
// The result is dereferenced untested, so the path must exist.
GameObject& obj(Runtime& rt, const char* path) {
    return *rt.findByPath(path);
}

// The lambda at the end turns a row's name into the test's name, so names must be unique and made
// of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Contract, Lifecycle,
    ::testing::Values(
        LifecycleCase{"CreatedActive",
                      [](Runtime& rt, Journal& j) {
                          auto& o = rt.createObject("A");
                          // Two probes on one object show that hooks go component by component: a1
                          // is awake and enabled before a2 wakes.
                          addProbe(o, j, "a1");
                          addProbe(o, j, "a2");
                      },
                      nullptr, "a1.awake a1.onEnable a2.awake a2.onEnable"},
        LifecycleCase{"CreatedInactiveThenActivated",
                      [](Runtime& rt, Journal& j) {
                          auto& o = rt.createObject("A");
                          // Off when the build returns, so the probe does not wake with the scene.
                          // Had it done so, its awake would have been cleared and be missing from
                          // the expected text.
                          o.setActive(false);
                          addProbe(o, j, "a");
                      },
                      [](Runtime& rt) { obj(rt, "A").setActive(true); }, "a.awake a.onEnable"},
        LifecycleCase{"ParentActivatedOverActiveAndInactiveChildren",
                      [](Runtime& rt, Journal& j) {
                          auto& p = rt.createObject("P");
                          p.setActive(false);
                          addProbe(p, j, "p");
                          auto& a = rt.createObject("On", &p.transform());
                          addProbe(a, j, "on");
                          // A grandchild shows that waking goes down more than one level, parents
                          // before children. Off keeps its own switch off, so activating P gives
                          // it no hook, not even awake.
                          auto& grand = rt.createObject("Grand", &a.transform());
                          addProbe(grand, j, "grand");
                          auto& b = rt.createObject("Off", &p.transform());
                          b.setActive(false);
                          addProbe(b, j, "off");
                      },
                      [](Runtime& rt) { obj(rt, "P").setActive(true); },
                      "p.awake p.onEnable on.awake on.onEnable grand.awake grand.onEnable"},
        LifecycleCase{"ParentDeactivatedOverChildren",
                      [](Runtime& rt, Journal& j) {
                          auto& p = rt.createObject("P");
                          addProbe(p, j, "p");
                          auto& a = rt.createObject("On", &p.transform());
                          addProbe(a, j, "on");
                          auto& b = rt.createObject("Off", &p.transform());
                          // Off was never enabled, so switching P off owes it no onDisable.
                          b.setActive(false);
                          addProbe(b, j, "off");
                      },
                      [](Runtime& rt) { obj(rt, "P").setActive(false); },
                      "p.onDisable on.onDisable"},
        LifecycleCase{"DisabledComponentWakesButIsNotEnabled",
                      [](Runtime& rt, Journal& j) {
                          auto& o = rt.createObject("A");
                          o.setActive(false);
                          addProbe(o, j, "a").setEnabled(false);
                      },
                      [](Runtime& rt) {
                          obj(rt, "A").setActive(true);
                          obj(rt, "A").getComponent<test::Probe>()->setEnabled(true);
                      },
                      "a.awake a.onEnable"},
        LifecycleCase{"ComponentDisabledVersusObjectDeactivated",
                      [](Runtime& rt, Journal& j) {
                          auto& o = rt.createObject("A");
                          addProbe(o, j, "a");
                          addProbe(o, j, "b");
                      },
                      [](Runtime& rt) {
                          // The probes come back in the order they were added, so index 0 is a.
                          auto probes = obj(rt, "A").getComponents<test::Probe>();
                          probes[0]->setEnabled(false);  // only a
                          obj(rt, "A").setActive(false); // b; a is already disabled
                          obj(rt, "A").setActive(true);  // b only: a stays disabled
                      },
                      "a.onDisable b.onDisable b.onEnable"},
        LifecycleCase{"ReparentUnderInactiveDisables",
                      [](Runtime& rt, Journal& j) {
                          auto& off = rt.createObject("Off");
                          off.setActive(false);
                          addProbe(rt.createObject("A"), j, "a");
                      },
                      [](Runtime& rt) {
                          GameObject& off = *rt.findByPath("Off");
                          // Moving A under an inactive parent takes it out of the active hierarchy
                          // although its own switch stays on. Switching Off on then brings
                          // onEnable alone, as awake already ran at load.
                          rt.find("A")->transform().setParent(&off.transform());
                          off.setActive(true);
                      },
                      "a.onDisable a.onEnable"}),
    [](const ::testing::TestParamInfo<LifecycleCase>& p) { return std::string(p.param.name); });

TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateInTheNextFrame) {
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& o = rt.createObject("A");
    // The last argument makes the probe record update and lateUpdate; without it the frames would
    // show start alone.
    auto& p = addProbe(o, j, "a", true);
    EXPECT_EQ(j.joined(), "a.awake a.onEnable");
    j.clear();
    driver.runFrames(2);
    EXPECT_EQ(j.joined(), "a.start a.update a.lateUpdate a.update a.lateUpdate");
    // Re-enabling never runs start again.
    j.clear();
    // Both switches happen between frames, so onDisable and onEnable run at once, and the next
    // frame goes straight to update.
    p.setEnabled(false);
    p.setEnabled(true);
    driver.runFrames(1);
    EXPECT_EQ(j.joined(), "a.onDisable a.onEnable a.update a.lateUpdate");
}

// A component enabled during an update pass joins the next pass: no update, and above all no
// lateUpdate, before its start.
class Enabler : public Component {
public:
    Ref<Component> target;
    void update() override {
        // Runs again in later frames, where the target is already enabled; the second frame's
        // journal shows no further onEnable.
        if (target) target->setEnabled(true);
    }
};

TEST(Lifecycle, ComponentEnabledDuringUpdateStartsNextFrame) {
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& o = rt.createObject("A");
    auto& p = addProbe(o, j, "late", true);
    p.setEnabled(false);
    rt.createObject("B").addComponent<Enabler>().target = &p;
    // Drops the awake, onEnable and onDisable from the setup, so the first frame's journal holds
    // just what Enabler caused.
    j.clear();
    driver.runFrames(1);
    EXPECT_EQ(j.joined(), "late.onEnable");
    driver.runFrames(1);
    // The journal was not cleared in between, so the text still begins with the first frame's
    // onEnable.
    EXPECT_EQ(j.joined(), "late.onEnable late.start late.update late.lateUpdate");
}

TEST(Lifecycle, StartIsSkippedWhileDisabledAndRunsWhenEnabledAgain) {
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& p = addProbe(rt.createObject("A"), j, "a", true);
    p.setEnabled(false);
    // Two frames pass without a start. It is put off, not lost: the first frame after enabling
    // runs it before update.
    driver.runFrames(2);
    EXPECT_EQ(j.joined(), "a.awake a.onEnable a.onDisable");
    j.clear();
    p.setEnabled(true);
    driver.runFrames(1);
    EXPECT_EQ(j.joined(), "a.onEnable a.start a.update a.lateUpdate");
}

} // namespace
