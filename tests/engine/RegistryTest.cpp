// The registry: fields read and written as JSON, methods called with each argument kind,
// event lists that skip absent targets.
#include "engine/registry/Registry.h"

#include "engine/registry/EventList.h"
#include "engine/runtime/Runtime.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Registers an enum, a record and a component, then reaches them by name alone, as data would.
// Fields go from JSON into memory and back through their FieldInfo, methods run through MethodInfo
// with Argument values, and EventList finds its methods from type and method names. Recorder notes
// what was called, so tests can check both the effect and the order. Reading a field may defer
// work, so the fixture's read helper runs the deferred steps before it looks at the result.
enum class Mood { Calm = 0, Hungry = 5 };

struct Spot {
    Ref<GameObject> place;
    // The default shows in the tests: a list item that does not give a weight reads back as 1.
    int weight = 1;
};

class Recorder : public Component {
public:
    int count = 0;
    Mood mood = Mood::Calm;
    std::vector<Spot> spots;
    std::vector<std::string> calls;
    std::function<void()> onDone; // an action code hands over

    void Ping() { calls.push_back("Ping"); }
    void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
    // Adds to count and leaves no entry in calls, so tests of Add look at the sum instead.
    void Add(int n) { count += n; }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    // Accepts null and records it as none.
    void Point(GameObject* o) { calls.push_back(std::string("Point ") + (o ? o->name() : "none")); }
    int Count() const { return count; }
    int twice() const { return 2 * count; }
    std::string Join(const std::string& a, int n, bool loud) const {
        return a + std::to_string(n) + (loud ? "!" : "");
    }

    // The names given here are the ones that data and event lists use, so renaming a member
    // changes them too.
    static void reflect(ComponentBuilder<Recorder>& t) {
        CRINDLE_FIELD(t, count);
        CRINDLE_FIELD(t, mood);
        CRINDLE_FIELD(t, spots);
        CRINDLE_FIELD(t, onDone);
        CRINDLE_METHOD(t, Ping);
        CRINDLE_METHOD(t, Flag);
        CRINDLE_METHOD(t, Add);
        CRINDLE_METHOD(t, Scale);
        CRINDLE_METHOD(t, Say);
        CRINDLE_METHOD(t, Point);
        CRINDLE_METHOD(t, Count);
        CRINDLE_METHOD(t, Join);
        // Readable is separate from a field: the value can be read by name but is not found among
        // the fields, so data cannot set it.
        t.readable("twice", &Recorder::twice);
    }
};

// A minimal context for reading: object paths are looked up in the current runtime and assets
// resolve to null.
struct NoContext : ReadContext {
    GameObject* resolveObject(std::string_view path) override {
        return Runtime::current().findByPath(path);
    }
    std::shared_ptr<void> resolveAsset(std::string_view, std::string_view) override {
        return nullptr;
    }
    std::vector<std::function<std::string()>> deferred;
    void defer(std::function<std::string()> f) override { deferred.push_back(std::move(f)); }
    // Runs the deferred steps in the order they were added and stops at the first that returns a
    // message; an empty string means that they all succeeded.
    std::string finish() {
        for (auto& f : deferred)
            if (auto e = f(); !e.empty()) return e;
        return "";
    }
};

class RegistryTest : public ::testing::Test {
protected:
    // Runs before each test against the one global registry, so the same types are registered
    // repeatedly and that has to be accepted.
    void SetUp() override {
        auto& r = Registry::global();
        r.enumeration<Mood>("Mood", {{"Calm", Mood::Calm}, {"Hungry", Mood::Hungry}});
        r.record<Spot>("Spot").field("place", &Spot::place).field("weight", &Spot::weight);
        CRINDLE_COMPONENT(r, Recorder);
        info = r.find("Recorder");
    }
    // Writes the value into the field, then returns what the field now holds as JSON, even after a
    // failure. The field must be registered, as the lookup is not tested for null. Deferred steps
    // run only if the read itself gave no error.
    Json read(Recorder& rec, const char* field, const Json& value, std::string* error = nullptr) {
        NoContext ctx;
        const FieldInfo* f = info->field(field);
        std::string e = f->type->read(f->address(static_cast<Component*>(&rec)), value, ctx);
        if (e.empty()) e = ctx.finish();
        if (error) *error = e;
        return f->type->write(f->address(static_cast<Component*>(&rec)));
    }
    // The test framework builds a new fixture per test, so each one gets its own runtime, which
    // the context needs to resolve paths.
    Runtime rt;
    const ComponentInfo* info = nullptr;
};

TEST_F(RegistryTest, FieldsReadAndWriteAsJson) {
    auto& rec = rt.createObject("R").addComponent<Recorder>();
    rt.createObject("Home");
    EXPECT_EQ(read(rec, "count", 4), Json(4));
    EXPECT_EQ(read(rec, "mood", "Hungry"), Json("Hungry"));
    // An enum can be read from its number as well as its name, but is written back as the name.
    EXPECT_EQ(read(rec, "mood", 0), Json("Calm"));
    EXPECT_EQ(read(rec, "spots", Json::parse(R"([{"place": "Home", "weight": 3}, {}])")),
              Json::parse(R"([{"place": "Home", "weight": 3}, {"place": null, "weight": 1}])"));
    EXPECT_EQ(rec.spots[0].place->name(), "Home");
    // An action reads back as null and only null clears it.
    rec.onDone = [] {};
    EXPECT_EQ(read(rec, "onDone", nullptr), Json(nullptr));
    EXPECT_FALSE(rec.onDone);
}

TEST_F(RegistryTest, BadValuesAreRefusedWithAReason) {
    auto& rec = rt.createObject("R").addComponent<Recorder>();
    struct Case {
        const char* field;
        Json value;
        // Part of the message, not the whole, so the reader may put the place of the error in
        // front of it.
        const char* error;
    } cases[] = {
        {"count", "3", "expected an integer, found the text \"3\""},
        {"count", 4294967296LL, "does not fit a 32-bit integer"},
        {"mood", "Sleepy", "no member 'Sleepy' in Mood"},
        {"mood", 2, "no member with the value 2 in Mood"},
        {"spots", Json::parse(R"([{"weight": 1, "size": 2}])"), "item 0: no field 'size' in Spot"},
        {"spots", Json::parse(R"([{"place": "Nowhere"}])"), "no object at path 'Nowhere'"},
        {"onDone", "Ping", "an action is set by the game's code, not by data"},
    };
    for (auto& c : cases) {
        std::string error;
        // The returned value is ignored here; just the message counts.
        read(rec, c.field, c.value, &error);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.field << ": " << error;
    }
}

TEST_F(RegistryTest, MethodsTakeEachArgumentKindAndReturnResults) {
    auto& rec = rt.createObject("R").addComponent<Recorder>();
    auto& other = rt.createObject("Other");
    info->method("Ping")->call(rec, {});
    info->method("Flag")->call(rec, true);
    info->method("Add")->call(rec, 2);
    info->method("Scale")->call(rec, 0.5f);
    info->method("Say")->call(rec, std::string("hi"));
    info->method("Point")->call(rec, Ref<GameObject>(other));
    // Add(2) ran on a count of 0, so the result is 2. Add and Count leave no entries, which is why
    // seven calls give five lines below.
    EXPECT_EQ(info->method("Count")->call(rec, {}), Json(2));
    EXPECT_EQ(info->method("Add")->param, ArgKind::Int);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"Ping", "Flag true", "Scale 0.500000", "Say hi",
                                                   "Point Other"}));
}

TEST_F(RegistryTest, MethodsOfSeveralArgumentsAndReadableValues) {
    auto& rec = rt.createObject("R").addComponent<Recorder>();
    const MethodInfo* join = info->method("Join");
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(join->params, (std::vector<ArgKind>{ArgKind::String, ArgKind::Int, ArgKind::Bool}));
    EXPECT_EQ(join->param, ArgKind::None); // not one an event list can give
    std::vector<Argument> args{std::string("a"), 3, true};
    // The arguments join as "a", then 3, then "!" because the flag is true.
    EXPECT_EQ(join->invoke(rec, args), Json("a3!"));
    // A wrong count calls nothing.
    EXPECT_EQ(join->invoke(rec, std::span<const Argument>(args).first(2)), Json());
    EXPECT_NE(detail::checkEventCall("Recorder", "Join", ArgKind::String)
                  .find("takes 3 arguments; an event list gives at most one"),
              std::string::npos);

    rec.count = 4;
    ASSERT_NE(info->readable("twice"), nullptr);
    EXPECT_EQ(info->readable("twice")->read(rec), Json(8));
    EXPECT_EQ(info->field("twice"), nullptr); // scene files cannot set it
}

TEST_F(RegistryTest, EventListCallsInOrderAndSkipsAbsentTargets) {
    auto& a = rt.createObject("A");
    auto& recA = a.addComponent<Recorder>();
    auto& gone = rt.createObject("Gone");
    gone.addComponent<Recorder>();
    auto& plain = rt.createObject("Plain"); // no Recorder on it
    EventList list;
    // The amounts are distinct powers of ten, so the sum tells which calls ran: 1 + 1000 = 1001,
    // while a 10 or 100 in it would mean an absent target was called. Plain lacks a Recorder, yet
    // its SetActive call still works, so a skipped entry does not stop the later ones.
    list.calls = {{Ref<GameObject>(a), "Recorder", "Add", 1},
                  {Ref<GameObject>(gone), "Recorder", "Add", 10},
                  {Ref<GameObject>(plain), "Recorder", "Add", 100},
                  {Ref<GameObject>(a), "Recorder", "Add", 1000},
                  {Ref<GameObject>(plain), "GameObject", "SetActive", false}};
    int listened = 0;
    list.addListener([&] { ++listened; });
    rt.destroy(gone);
    // Destruction takes effect at the end of a frame; without this one the handle to Gone would
    // still be valid when the list is invoked.
    rt.frame(0.1);
    list.invoke();
    EXPECT_EQ(recA.count, 1001);
    EXPECT_FALSE(plain.activeSelf());
    EXPECT_EQ(listened, 1);
    // Checks a call by names and argument kind without making it, and answers with the reason it
    // does not fit.
    EXPECT_EQ(detail::checkEventCall("Recorder", "Add", ArgKind::String),
              "Recorder.Add takes an integer, the call gives a text");
    EXPECT_EQ(detail::checkEventCall("Recorder", "Nope", ArgKind::None),
              "Recorder has no method 'Nope'");
}

} // namespace
