// Component types for scene-file tests and the scene-file fuzz target: one field of every kind
// the registry reads, and a receiver whose methods take each argument kind.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/registry/EventList.h"
#include "engine/registry/Registry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace scenefile_test {

// Gives scene-file tests something to build and something to look at afterwards. registerTypes
// puts the enum, the record and both components into a registry; code that reads a scene can then
// set fields and call methods through what each reflect lists. Receiver turns every call into a
// line of text, and Everything counts its hooks, so a test compares plain values. Size jumps from
// 0 to 7, so a value's number is not its position in the list.
enum class Size { Small = 0, Large = 7 };

struct Entry {
    std::string label;
    int amount = 0;
    engine::Ref<engine::GameObject> where;
};

class Receiver : public engine::Component {
public:
    std::vector<std::string> calls;
    // Holds the last argument of Point without owning it; null both before a call and after one
    // that passed no object.
    engine::GameObject* pointed = nullptr;

    void Ping() { calls.push_back("Ping"); }
    void Flag(bool b) { calls.push_back(b ? "Flag true" : "Flag false"); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    // std::to_string writes six decimals, so 0.5 is logged as "Scale 0.500000".
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
    void Point(engine::GameObject* o) {
        pointed = o;
        calls.push_back("Point " + (o ? o->name() : std::string("none")));
    }

    static void reflect(engine::ComponentBuilder<Receiver>& t) {
        CRINDLE_METHOD(t, Ping);
        CRINDLE_METHOD(t, Flag);
        CRINDLE_METHOD(t, Add);
        CRINDLE_METHOD(t, Scale);
        CRINDLE_METHOD(t, Say);
        CRINDLE_METHOD(t, Point);
    }
};

class Everything : public engine::Component {
public:
    bool flag = false;
    // Non-zero defaults here and below let a test tell a field that was left alone from one read
    // as zero.
    int count = 3;
    std::int64_t big = 0;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string label = "none";
    engine::Vector2 size{1, 2};
    engine::Vector3 offset;
    engine::Color tint;
    Size kind = Size::Small;
    engine::Ref<engine::GameObject> other;
    engine::Ref<Receiver> receiver;
    std::vector<int> numbers;
    std::vector<Entry> entries;
    Entry single;
    std::shared_ptr<engine::Texture> texture;
    engine::EventList onClick;

    // What the hooks saw: fields and references are all in place before the first one.
    int awakes = 0, enables = 0;
    bool awakeSawOther = false;
    void awake() override {
        ++awakes;
        // Sampled inside the hook, since checking other after loading would not show whether it
        // was already bound when awake ran.
        awakeSawOther = static_cast<bool>(other);
    }
    void onEnable() override { ++enables; }

    static void reflect(engine::ComponentBuilder<Everything>& t) {
        CRINDLE_FIELD(t, flag);
        CRINDLE_FIELD(t, count);
        CRINDLE_FIELD(t, big);
        CRINDLE_FIELD(t, ratio);
        CRINDLE_FIELD(t, precise);
        CRINDLE_FIELD(t, label);
        CRINDLE_FIELD(t, size);
        CRINDLE_FIELD(t, offset);
        CRINDLE_FIELD(t, tint);
        CRINDLE_FIELD(t, kind);
        CRINDLE_FIELD(t, other);
        CRINDLE_FIELD(t, receiver);
        CRINDLE_FIELD(t, numbers);
        CRINDLE_FIELD(t, entries);
        CRINDLE_FIELD(t, single);
        CRINDLE_FIELD(t, texture);
        CRINDLE_FIELD(t, onClick);
    }
};

// Inline because the header may be included by several source files. Pass a registry to keep these
// types out of the global one. Size and Entry go in ahead of Everything, which has fields of both.
inline void registerTypes(engine::Registry& r = engine::Registry::global()) {
    r.enumeration<Size>("Size", {{"Small", Size::Small}, {"Large", Size::Large}});
    r.record<Entry>("Entry")
        .field("label", &Entry::label)
        .field("amount", &Entry::amount)
        .field("where", &Entry::where);
    CRINDLE_COMPONENT(r, Receiver);
    CRINDLE_COMPONENT(r, Everything);
}

} // namespace scenefile_test
