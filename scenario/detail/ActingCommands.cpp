// Acting on the scene: clicks, registry calls and field writes, activation, contacts, and
// stored keys.
#include "engine/assets/Assets.h"
#include "engine/input/Clickable.h"
#include "engine/log/Log.h"
#include "engine/registry/EventList.h"
#include "engine/runtime/Runtime.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"
#include "scenario/detail/MethodCall.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

namespace scenario::detail {

namespace {

/// Field values from a scenario line: object paths name objects in the loaded scenes, asset
/// names the project's assets.
class LineReadContext final : public engine::ReadContext {
public:
    explicit LineReadContext(engine::Runtime& runtime) : runtime_(runtime) {}
    engine::GameObject* resolveObject(std::string_view path) override {
        return runtime_.findByPath(path, true);
    }
    // Assets come from the process-wide database, not from the runtime, so only object paths
    // depend on which scenes are loaded.
    std::shared_ptr<void> resolveAsset(std::string_view kind, std::string_view name) override {
        return engine::AssetDatabase::global().find(kind, name);
    }
    // Lets a field reader put off an assignment until the whole value has been read. The closure
    // returns an error text, empty when it succeeded.
    void defer(std::function<std::string()> assign) override {
        deferred_.push_back(std::move(assign));
    }
    // Runs the put-off assignments in the order they were added and stops at the first error,
    // leaving the later ones undone. The list is not cleared, so one context serves one read: a
    // second call would assign again.
    std::string finish() {
        for (auto& assign : deferred_)
            if (std::string error = assign(); !error.empty()) return error;
        return "";
    }

private:
    engine::Runtime& runtime_;
    std::vector<std::function<std::string()>> deferred_;
};

// --- call: see MethodCall.h --------------------------------------------------------------

// --- pref ----------------------------------------------------------------------------------

struct PrefValue {
    // Tells which of the two members below counts; the other keeps its default.
    bool isText = false;
    int number = 0;
    std::string text;
};

// The quotes decide the kind: "5" in quotes is stored as text, a bare 5 as an integer. The code
// after each in.fail relies on it not returning.
PrefValue readPrefValue(ArgReader& in, std::string_view what) {
    ArgReader::Word w = in.next(what);
    PrefValue v;
    if (w.quoted) {
        v.isText = true;
        v.text = w.text;
        return v;
    }
    long long n = 0;
    // Parsed as long long so that 3000000000 reaches the range check below and gets the message
    // about 32 bits. The end check refuses 12abc and 3.5, where parsing stops early. A number too
    // big even for long long sets ec and is reported as not a whole number.
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), n);
    if (ec != std::errc() || end != w.text.data() + w.text.size())
        in.fail(std::string(what) + " must be a whole number or a quoted text, found " + w.text);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        in.fail(std::string(what) + ": " + w.text + " does not fit a 32-bit integer");
    v.number = static_cast<int>(n);
    return v;
}

// Shared by the trigger and collide commands, which differ only in send. The paths are read now,
// but the objects are looked up when the step runs, so earlier steps may create them. The first
// path is reported first when both are missing, and send gets the objects in the order of the
// line.
Action
contact(ArgReader& in,
        std::function<void(engine::Runtime&, engine::GameObject&, engine::GameObject&)> send) {
    std::string self = in.path("<path>");
    std::string other = in.path("<other path>");
    return [self, other, send](Context& ctx) {
        engine::GameObject* a = ctx.object(self);
        if (!a) return noObject(self);
        engine::GameObject* b = ctx.object(other);
        if (!b) return noObject(other);
        send(ctx.runtime(), *a, *b);
        return Outcome::pass();
    };
}

Action activation(ArgReader& in, bool active) {
    std::string path = in.path("<path>");
    return [path, active](Context& ctx) {
        engine::GameObject* o = ctx.object(path);
        if (!o) return noObject(path);
        o->setActive(active);
        return Outcome::pass();
    };
}

} // namespace

// Each handler works in two stages. The outer lambda reads the arguments while the script is being
// read, so a malformed line is refused before anything runs; the action it returns captures them
// by value, because the reader is not there when the step runs. Objects are looked up only in the
// action.
void registerActingCommands() {
    addScenarioCommand("click", "click <path>", [](ArgReader& in) -> Action {
        std::string path = in.path("<path>");
        return [path](Context& ctx) {
            engine::GameObject* o = ctx.object(path);
            if (!o) return noObject(path);
            // The first component that is a Clickable takes the click, whatever its concrete type;
            // further ones on the same object are not tried.
            for (auto& c : o->components()) {
                auto* button = dynamic_cast<engine::Clickable*>(c.get());
                if (!button) continue;
                // As for the player: a hidden or switched-off button takes no click.
                if (!button->click())
                    engine::Log::trace("scenario: the click on " + path +
                                       " did nothing (inactive or not interactable)");
                // A click that did nothing still passes; a scenario that cares checks the effect
                // with an expect line. Returning at once also means the loop does not go on over
                // components that the click's handlers may have changed.
                return Outcome::pass();
            }
            return Outcome::fail("no button on " + path);
        };
    });

    addScenarioCommand(
        "call", "call <path> <Component>.<Method> [argument...]", [](ArgReader& in) -> Action {
            // The false and the nullptr below mark a call whose result is not wanted; "expect
            // call" passes true and a place for the result.
            MethodCall call = readMethodCall(in, false);
            return [call](Context& ctx) { return runMethodCall(call, ctx, nullptr); };
        });

    addScenarioCommand("set", "set <path> <Component>.<field> <json>", [](ArgReader& in) -> Action {
        std::string path = in.path("<path>");
        Member m = in.member("<Component>.<field>");
        // Registry entries live as long as the program.
        const engine::ComponentInfo* type = &componentType(in, m.component);
        // Component and field are resolved while the script is read, so a wrong name is refused
        // early. The action keeps the pointers.
        const engine::FieldInfo* field = &componentField(in, *type, m.name);
        engine::Json value = in.json("<json>");
        return [path, m, type, field, value](Context& ctx) {
            engine::GameObject* o = ctx.object(path);
            if (!o) return noObject(path);
            engine::Component* c = componentOf(*o, *type);
            if (!c) return Outcome::fail("no " + m.component + " on " + path);
            // A fresh context for each run of the step, since object paths must be resolved in the
            // runtime of that moment and put-off assignments must not carry over.
            LineReadContext read(ctx.runtime());
            std::string error = field->type->read(field->address(c), value, read);
            // The put-off assignments run only after a read without error. Either error ends up in
            // the same message.
            if (error.empty()) error = read.finish();
            if (!error.empty())
                return Outcome::fail("cannot set " + m.component + "." + m.name + " on " + path +
                                     ": " + error);
            return Outcome::pass();
        };
    });

    addScenarioCommand("activate", "activate <path>",
                       [](ArgReader& in) { return activation(in, true); });
    addScenarioCommand("deactivate", "deactivate <path>",
                       [](ArgReader& in) { return activation(in, false); });

    addScenarioCommand("trigger enter", "trigger enter <path> <other path>", [](ArgReader& in) {
        return contact(in, [](engine::Runtime& rt, engine::GameObject& a, engine::GameObject& b) {
            rt.sendTriggerEnter(a, b);
        });
    });
    addScenarioCommand("trigger exit", "trigger exit <path> <other path>", [](ArgReader& in) {
        return contact(in, [](engine::Runtime& rt, engine::GameObject& a, engine::GameObject& b) {
            rt.sendTriggerExit(a, b);
        });
    });
    addScenarioCommand("collide", "collide <path> <other path>", [](ArgReader& in) {
        return contact(in, [](engine::Runtime& rt, engine::GameObject& a, engine::GameObject& b) {
            rt.sendCollisionEnter(a, b);
        });
    });

    addScenarioCommand("pref set", "pref set <key> <int | \"text\">", [](ArgReader& in) -> Action {
        std::string key = in.word("<key>");
        PrefValue v = readPrefValue(in, "<int | \"text\">");
        return [key, v](Context& ctx) {
            if (v.isText)
                ctx.runtime().prefs().setString(key, v.text);
            else
                ctx.runtime().prefs().setInt(key, v.number);
            return Outcome::pass();
        };
    });
    addScenarioCommand("pref delete", "pref delete <key>", [](ArgReader& in) -> Action {
        std::string key = in.word("<key>");
        return [key](Context& ctx) {
            ctx.runtime().prefs().deleteKey(key);
            return Outcome::pass();
        };
    });
}

} // namespace scenario::detail
