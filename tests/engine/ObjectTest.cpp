// Objects: destruction at the end of the frame, weak handles, finding, templates, statics.
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/RunStatic.h"
#include "tests/engine/Probe.h"

#include <gtest/gtest.h>

using namespace engine;
using test::addProbe;
using test::Journal;

namespace {

// Exercises objects through a fresh Runtime per test, with HeadlessDriver stepping frames where
// time or the end of a frame matters. Destroying takes an object out of lookups at once, but
// handles to it stay valid until the frame ends, so tests check both before and after runFrames.
// Objects made outside a scene build wake as soon as they are active, which is why several tests
// switch a template off before adding its probe. Refused requests are checked through LogCapture,
// which has to exist before the request is made.
TEST(Destroy, TakesEffectAtTheEndOfTheFrameAndHandlesTestAbsentAfter) {
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& o = rt.createObject("A");
    auto& child = rt.createObject("Child", &o.transform());
    addProbe(o, j, "a", true);
    addProbe(child, j, "c");
    driver.runFrames(1);
    j.clear();
    Ref<GameObject> ref(o);
    Ref<test::Probe> childProbe(child.getComponent<test::Probe>());
    rt.destroy(o);
    rt.destroy(o); // twice is harmless
    EXPECT_TRUE(ref);
    EXPECT_EQ(rt.find("A"), nullptr); // no longer found while it waits to go
    driver.runFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childProbe);
    // Skipped from the passes once destroyed; onDisable throughout, then onDestroy.
    EXPECT_EQ(j.joined(), "a.onDisable c.onDisable a.onDestroy c.onDestroy");
}

TEST(Destroy, DelayedDestructionFollowsGameTime) {
    Runtime rt;
    HeadlessDriver driver(rt, 0.1);
    Ref<GameObject> ref(rt.createObject("A"));
    // The delay counts scaled time. Four frames of 0.1 reach 0.4, ten frames at scale 0 add
    // nothing, and one more at scale 1 reaches 0.5, when the object goes.
    rt.destroy(*ref, 0.5);
    driver.runFrames(4);
    EXPECT_TRUE(ref);
    Time::setTimeScale(0);
    driver.runFrames(10);
    EXPECT_TRUE(ref);
    Time::setTimeScale(1);
    driver.runFrames(1);
    EXPECT_FALSE(ref);
}

TEST(Destroy, ComponentAloneAndTransformRefused) {
    LogCapture log;
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& o = rt.createObject("A");
    auto& p = addProbe(o, j, "p");
    rt.destroy(p);
    // A refused request logs a line and leaves the object whole, so o can still be used after the
    // frame.
    rt.destroy(o.transform());
    driver.runFrames(1);
    EXPECT_EQ(o.getComponent<test::Probe>(), nullptr);
    EXPECT_TRUE(log.contains("Cannot destroy the Transform of A"));
}

TEST(Find, SeesActiveObjectsOnlyAndPaths) {
    Runtime rt;
    auto& a = rt.createObject("A");
    auto& b = rt.createObject("B", &a.transform());
    rt.createObject("Hidden").setActive(false);
    EXPECT_EQ(rt.find("B"), &b);
    // A name with a slash is taken as a path from parent to child.
    EXPECT_EQ(rt.find("A/B"), &b);
    EXPECT_EQ(rt.find("Hidden"), nullptr);
    EXPECT_NE(rt.findByPath("Hidden"), nullptr);
    // B's own switch is still on; being under an inactive parent is enough to hide it from find.
    a.setActive(false);
    EXPECT_EQ(rt.find("B"), nullptr);
}

// Type lookups are remembered between changes: each change below must show at once, in the same
// frame, as a fresh scan of the objects would.
TEST(Find, TypeLookupsFollowEveryChangeAtOnce) {
    Journal j;
    Runtime rt;
    HeadlessDriver driver(rt);
    auto& a = rt.createObject("A");
    auto& b = rt.createObject("B");
    auto& child = rt.createObject("Child", &b.transform());
    auto& pa = addProbe(a, j, "a");
    driver.runFrames(1);
    // Makes a new lookup at each call and joins the labels in the order found, so a stale
    // remembered result shows up as a wrong string.
    auto found = [&](bool includeInactive = false) {
        std::string names;
        for (test::Probe* p : rt.findObjectsOfType<test::Probe>(includeInactive))
            names += (names.empty() ? "" : " ") + p->label;
        return names;
    };
    EXPECT_EQ(found(), "a");
    auto& pc = addProbe(child, j, "c"); // added to a live object
    EXPECT_EQ(found(), "a c");
    b.setActive(false); // switched off with its parent
    EXPECT_EQ(found(), "a");
    EXPECT_EQ(found(true), "a c");
    b.setActive(true);
    EXPECT_EQ(rt.findObjectOfType<test::Probe>(), &pa);
    // Has to come before b is switched off: as a root, the child keeps its probe in the active
    // results.
    child.transform().setParent(nullptr);
    b.setActive(false); // no longer under it
    EXPECT_EQ(found(), "a c");
    rt.destroy(pa); // gone from lookups before the end of the frame
    EXPECT_EQ(found(), "c");
    // The copy's probe bears the same label, so two c entries mean original and copy. Once the
    // original is destroyed, the pointer comparison below tells which one is left.
    auto& copy = rt.instantiate(child);
    EXPECT_EQ(found(), "c c");
    rt.destroy(child);
    EXPECT_EQ(found(), "c");
    EXPECT_EQ(rt.findObjectOfType<test::Probe>(), copy.getComponent<test::Probe>());
    driver.runFrames(1);
    // Includes inactive objects, to show that the destroyed probes are gone and not merely
    // filtered out.
    EXPECT_EQ(found(true), "c");
    (void)pc;
}

// Holds one case of what a copy must handle: a plain value, a list, handles to an object and a
// component within the template, and a handle to something beyond it.
class Holder : public Component {
public:
    int value = 0;
    std::vector<int> list;
    Ref<GameObject> inside;
    Ref<Holder> sibling;
    Ref<GameObject> outside;
};

TEST(Instantiate, DeepCopyWithReferencesRepointedIntoTheCopy) {
    Runtime rt;
    auto& outside = rt.createObject("Outside");
    auto& tmpl = rt.createObject("Tmpl");
    auto& part = rt.createObject("Part", &tmpl.transform());
    part.transform().setLocalPosition({1, 2, 3});
    auto& h = tmpl.addComponent<Holder>();
    auto& h2 = part.addComponent<Holder>();
    h.value = 7;
    h.list = {1, 2};
    h.inside = &part;
    h.sibling = &h2;
    h.outside = &outside;

    GameObject& copy = rt.instantiate(tmpl);
    EXPECT_EQ(copy.name(), "Tmpl(Clone)");
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->list, (std::vector<int>{1, 2}));
    ASSERT_TRUE(ch->inside);
    // Being different from the original part is not enough, so the next checks also require the
    // target to hang under the copy and to have kept its local position.
    EXPECT_NE(ch->inside.get(), &part);
    EXPECT_EQ(ch->inside->transform().parent(), &copy.transform());
    EXPECT_EQ(ch->inside->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(ch->sibling.get(), ch->inside->getComponent<Holder>());
    // An object outside the template is not copied, so both holders share it.
    EXPECT_EQ(ch->outside.get(), &outside);
}

TEST(Instantiate, AtPositionWakesInPlace) {
    Journal j;
    Runtime rt;
    auto& tmpl = rt.createObject("T");
    tmpl.setActive(false);
    addProbe(tmpl, j, "t");
    // Wakes the template first and clears its hooks, so the journal then holds the copy's waking
    // alone.
    tmpl.setActive(true);
    j.clear();
    auto& c = rt.instantiate(tmpl, {5, 0, 0}, Quaternion::euler(0, 90, 0));
    EXPECT_EQ(j.joined(), "t.awake t.onEnable");
    EXPECT_NEAR(c.transform().position().x, 5, 1e-5);
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3);
}

engine::RunStatic<int> g_level{3};
engine::RunStatic<Ref<GameObject>> g_instance;

TEST(RunStatic, EachNewRunStartsFromTheInitialValues) {
    {
        // The block ends the first runtime before the second is created, so the values set here
        // belong to a finished run.
        Runtime rt;
        g_level = 12;
        g_instance = Ref<GameObject>(rt.createObject("X"));
        EXPECT_EQ(g_instance->name(), "X");
    }
    Runtime rt;
    // Back to 3, not 12; the handle set in the earlier run is empty again too.
    EXPECT_EQ(static_cast<int>(g_level), 3);
    EXPECT_FALSE(g_instance.get());
}

TEST(Transform, WorldValuesComposeThroughParents) {
    Runtime rt;
    auto& p = rt.createObject("P");
    p.transform().setPosition({10, 0, 0});
    p.transform().setEulerAngles({0, 90, 0});
    auto& c = rt.createObject("C", &p.transform());
    // A yaw of 90 turns the parent's local Z towards world X, so the offset (0, 0, 1) becomes (1,
    // 0, 0) and the child stands at 10 + 1 = 11.
    c.transform().setLocalPosition({0, 0, 1});
    Vector3 w = c.transform().position();
    EXPECT_NEAR(w.x, 11, 1e-5);
    EXPECT_NEAR(w.z, 0, 1e-5);
    c.transform().setParent(nullptr); // keeps its world place
    EXPECT_NEAR(c.transform().localPosition().x, 11, 1e-5);
    EXPECT_NEAR(c.transform().eulerAngles().y, 90, 1e-3);
}

TEST(Transform, EulerAnglesRoundTripInZeroTo360) {
    for (Vector3 e :
         {Vector3{10, 20, 30}, Vector3{350, 270, 5}, Vector3{0, 359, 0}, Vector3{45, 180, 90}}) {
        Vector3 back = Quaternion::euler(e).eulerAngles();
        // Compares the rotations rather than the numbers, as different angle triples can describe
        // the same rotation.
        EXPECT_LT(angleBetween(Quaternion::euler(back), Quaternion::euler(e)), 0.01f);
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
    EXPECT_NEAR(Quaternion::euler(0, -90, 0).eulerAngles().y, 270, 1e-3);
}

} // namespace

namespace {

TEST(WallClock, ParsesUtcAndRefusesWhatItCannotHold) {
    WallClock::TimePoint t;
    ASSERT_TRUE(WallClock::parseUtc("2026-12-23T08:00:00Z", t));
    EXPECT_EQ(WallClock::formatUtc(t), "2026-12-23T08:00:00Z");
    // The years 9999 and 1900 are well-formed but refused as well. The others fail on month 13,
    // hour 25, an offset in place of the Z, and text that is no date.
    for (const char* bad : {"2026-13-01T00:00:00Z", "9999-01-01T00:00:00Z", "1900-01-01T00:00:00Z",
                            "2026-01-01T25:00:00Z", "2026-01-01T00:00:00+01", "yesterday"})
        EXPECT_FALSE(WallClock::parseUtc(bad, t)) << bad;
}

} // namespace

namespace {

TEST(Application, OpensOnlyPlainWebAddresses) {
    Runtime rt;
    LogCapture log;
    EXPECT_TRUE(Application::openURL("https://example.org/crindle?id=1"));
    // Covers other schemes, a missing host in two forms, a space, and a quote followed by shell
    // text. Each refusal logs one line, hence the count of 6.
    for (const char* bad : {"file:///etc/passwd", "https://", "javascript:alert(1)", "https://a b",
                            "https://x\";rm -rf ~", "http:///path"})
        EXPECT_FALSE(Application::openURL(bad)) << bad;
    EXPECT_EQ(rt.application().openedUrls,
              (std::vector<std::string>{"https://example.org/crindle?id=1"}));
    EXPECT_EQ(log.count("Refused to open the address"), 6);
}

} // namespace

namespace {

TEST(Instantiate, CopiesMadeWhileASceneIsBuiltWakeWithTheScene) {
    Journal j;
    Runtime rt;
    auto& tmpl = rt.createObject("T");
    tmpl.setActive(false);
    addProbe(tmpl, j, "copy");
    test::loadBuiltScene(rt, "S", [&](Runtime& r) {
        GameObject& copy = r.instantiate(tmpl);
        // Outside a build this would wake the copy on the spot. Here it just marks the copy
        // active, and the hooks follow when the build has returned. The template stays off and
        // adds nothing to the journal.
        copy.setActive(true);
        EXPECT_EQ(j.joined(), ""); // nothing wakes while the scene is being built
    });
    EXPECT_EQ(j.joined(), "copy.awake copy.onEnable");
}

} // namespace

namespace {
// Switches the next object on when it is switched on: a chain as long as the scene makes it.
class SwitchNext : public Component {
public:
    Ref<GameObject> next;
    void onEnable() override {
        // The next object's onEnable runs inside this call, so each link of the chain adds a level
        // to the stack.
        if (next) next->setActive(true);
    }
};
} // namespace

// A chain of distinct objects each switching on the next is no loop, but a long enough one
// would still run the stack out: switches nest at most 64 deep.
TEST(Activation, SwitchesNestAtMost64Deep) {
    Runtime rt;
    LogCapture log;
    std::vector<GameObject*> chain;
    for (int i = 0; i < 100; ++i) {
        GameObject& o = rt.createObject("C" + std::to_string(i));
        o.setActive(false);
        // Links the previous object to this one while both are off, so nothing switches until C0
        // does.
        if (i > 0) chain.back()->addComponent<SwitchNext>().next = &o;
        chain.push_back(&o);
    }
    // C0 to C63 make 64 nested switches and C64 would be the 65th. Refusing it also ends the
    // chain, so one line is logged and C64 keeps its own switch off.
    chain[0]->setActive(true);
    EXPECT_TRUE(log.hasLine("Cannot switch C64 on: switches nest more than 64 deep (from C0 on to "
                            "C63 on); the request is ignored"));
    EXPECT_EQ(log.count("Cannot switch"), 1);
    EXPECT_TRUE(chain[63]->activeInHierarchy());
    EXPECT_FALSE(chain[64]->activeSelf());
    // Nesting starts from zero again, and C64 to C99 are 36 switches, well within the limit.
    chain[64]->setActive(true); // a fresh request goes on from there
    EXPECT_TRUE(chain[99]->activeInHierarchy());
}
