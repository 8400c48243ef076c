// Expectations: objects, texts, fields, stored keys, log lines, the time scale and the scene.
#include "engine/runtime/Runtime.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"
#include "scenario/detail/MethodCall.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace scenario::detail {

namespace {

// How far a number may be from the expected one, as an absolute difference. It absorbs float
// rounding: 0.1 held as a float and widened to double is off by about 1.5e-9.
constexpr double kTolerance = 1e-4;

// Used for messages. %g drops trailing zeros and keeps six significant digits, so 0.5 prints as
// 0.5, where std::to_string would give 0.500000.
std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// --- objects -----------------------------------------------------------------------------

enum class ObjectState { Active, Inactive, Absent, Present };

// One builder for four commands; want is fixed when the command is registered. The lookup happens
// when the step runs, and a null object is an answer here, not an error in itself: it fails Active
// and Present and satisfies Absent.
Action expectObject(ArgReader& in, ObjectState want) {
    std::string path = in.path("<path>");
    return [path, want](Context& ctx) {
        engine::GameObject* o = ctx.object(path);
        switch (want) {
        case ObjectState::Active:
            if (!o) return Outcome::expected(path + " active", "no object there");
            // Tests the state in the hierarchy, so an object may fail through something above it.
            // The reason is added to the message to show where to look.
            if (!o->activeInHierarchy())
                return Outcome::expected(path + " active", "it inactive " + inactiveReason(*o));
            break;
        case ObjectState::Inactive:
            if (o && o->activeInHierarchy())
                return Outcome::expected(path + " inactive", "it active");
            break;
        case ObjectState::Absent:
            // An inactive object is still present and fails this too; the message tells the two
            // cases apart.
            if (o)
                return Outcome::expected(path + " absent", o->activeInHierarchy()
                                                               ? "it present (active)"
                                                               : "it present (inactive)");
            break;
        case ObjectState::Present:
            if (!o) return Outcome::expected(path + " present", "no object there");
            break;
        }
        return Outcome::pass();
    };
}

/// The shown text of an object: its "Text" component's text, else the first registered
/// component with a text field named "text".
std::optional<std::string> textOf(const engine::GameObject& o) {
    const engine::Registry& registry = engine::Registry::global();
    std::optional<std::string> fallback;
    for (auto& c : o.components()) {
        const engine::ComponentInfo* info = registry.infoOf(*c);
        // A component the registry does not know gives no info and is skipped, as is one without a
        // field of this name.
        const engine::FieldInfo* f = info ? info->field("text") : nullptr;
        // The kind is checked before the value is taken as a string below, since a field named
        // "text" may hold something else.
        if (!f || f->type->kind != engine::FieldKind::String) continue;
        std::string value = f->type->write(f->address(c.get())).get<std::string>();
        // A component named "Text" wins even when it comes later. With components Label "a" and
        // then Text "b", "a" becomes the fallback first, but "b" is returned.
        if (info->name == "Text") return value;
        // Only the first candidate is kept, so the order of the components decides. An empty
        // string counts as a value; the result is empty only when no component had a text field.
        if (!fallback) fallback = value;
    }
    return fallback;
}

// --- stored keys ---------------------------------------------------------------------------

struct StoredValue {
    // A stored key as the tests see it. kind decides which member counts, and the other stays at
    // its default; the comparison below depends on that.
    enum Kind { Absent, Int, Text } kind = Absent;
    int number = 0;
    std::string text;

    // Texts are quoted, so that the integer 5 and the text "5" look different in a failure
    // message, as does the text "absent" from a missing key.
    std::string describe() const {
        if (kind == Absent) return "absent";
        if (kind == Int) return std::to_string(number);
        return quote(text);
    }
    // Compares kind, number and text together. Integer 0 differs from an absent key by kind alone,
    // and text "5" is never equal to integer 5.
    bool operator==(const StoredValue&) const = default;
};

StoredValue readStored(const engine::PreferenceStore& prefs, const std::string& key) {
    StoredValue v;
    // Asked first, because the getters would answer a missing key with a fallback, which would
    // look like a stored value.
    if (!prefs.hasKey(key)) return v;
    // The store answers the fallback when a key holds the other kind; a fallback no text would
    // hold tells the two apart.
    static const std::string kNoText("\x01no text\x01");
    // For a key that holds the integer 3 this returns the fallback, so the branch below reads it
    // as an integer and the result is Int 3. For a key that holds an empty text it returns that
    // text, which differs from the fallback, so the result is Text.
    std::string text = prefs.getString(key, kNoText);
    if (text != kNoText) {
        v.kind = StoredValue::Text;
        v.text = text;
    } else {
        v.kind = StoredValue::Int;
        v.number = prefs.getInt(key);
    }
    return v;
}

// The counterpart of readStored: it builds the same type from the scenario line, so the two can be
// compared directly. It runs while the script is read, so a malformed value is refused before any
// step runs.
StoredValue readExpectedStored(ArgReader& in) {
    const char* what = "<int | \"text\" | absent>";
    ArgReader::Word w = in.next(what);
    StoredValue v;
    // Must come before the test for absent: in quotes, "absent" is a text to look for, without
    // them it means that the key is not there.
    if (w.quoted) {
        v.kind = StoredValue::Text;
        v.text = w.text;
        return v;
    }
    if (w.text == "absent") return v;
    long long n = 0;
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), n);
    // The whole word has to be a number within 32 bits. 2147483647 is accepted; 2147483648 parses
    // as long long but is refused by the range, and 7x is refused because parsing stops before the
    // x.
    if (ec != std::errc() || end != w.text.data() + w.text.size() || n < INT_MIN || n > INT_MAX)
        in.fail(std::string(what) +
                " must be a 32-bit whole number, a quoted text or absent, found " + w.text);
    v.kind = StoredValue::Int;
    v.number = static_cast<int>(n);
    return v;
}

// --- log -------------------------------------------------------------------------------------

std::string where(const Context& ctx) {
    // Names the stretch of log that was searched, so a failure after a mark does not read as if
    // the whole run had been looked at.
    return ctx.marked() ? "since the mark" : "since the start";
}

std::string lastLines(const std::vector<engine::LogRecord>& log) {
    // back() needs at least one record. Without any, the message just says that there were 0
    // lines.
    if (log.empty()) return "";
    return "; the last was " + quote(log.back().text);
}

// Serves "expect log" and "expect log-contains". exact compares the whole text of a record;
// otherwise the fragment may stand anywhere in it. With a record "score 12", the fragment "score"
// matches, but the exact line "score" does not.
Action expectLog(ArgReader& in, bool exact) {
    std::string text = in.word(exact ? "\"<exact line>\"" : "\"<fragment>\"");
    return [text, exact](Context& ctx) {
        // Kept in a variable because the failure message below also needs the number of lines and
        // the last one.
        auto log = ctx.log();
        for (auto& r : log)
            if (exact ? r.text == text : r.text.find(text) != std::string::npos)
                return Outcome::pass();
        std::string what =
            exact ? "the log line " + quote(text) : "a log line containing " + quote(text);
        return Outcome::expected(what + " " + where(ctx), "none among " +
                                                              std::to_string(log.size()) +
                                                              " lines" + lastLines(log));
    };
}

} // namespace

// The handlers read their arguments and resolve component types while the script is read, and
// leave the lookup of objects and the comparison to the action. An action returns a failed Outcome
// with what was wanted and what was found; runScript adds file and line to it.
void registerExpectCommands() {
    addScenarioCommand("expect active", "expect active <path>",
                       [](ArgReader& in) { return expectObject(in, ObjectState::Active); });
    addScenarioCommand("expect inactive", "expect inactive <path>",
                       [](ArgReader& in) { return expectObject(in, ObjectState::Inactive); });
    addScenarioCommand("expect absent", "expect absent <path>",
                       [](ArgReader& in) { return expectObject(in, ObjectState::Absent); });
    addScenarioCommand("expect present", "expect present <path>",
                       [](ArgReader& in) { return expectObject(in, ObjectState::Present); });

    addScenarioCommand("expect text", "expect text <path> \"<content>\"",
                       [](ArgReader& in) -> Action {
                           std::string path = in.path("<path>");
                           std::string want = in.word("\"<content>\"");
                           return [path, want](Context& ctx) {
                               engine::GameObject* o = ctx.object(path);
                               // Built before the checks because each failure below starts with
                               // it.
                               std::string what = "the text " + quote(want) + " on " + path;
                               if (!o) return Outcome::expected(what, "no object there");
                               // No value means no component with a text field, which is reported
                               // apart from a text that is merely different.
                               std::optional<std::string> text = textOf(*o);
                               if (!text) return Outcome::expected(what, "no Text on it");
                               if (*text != want) return Outcome::expected(what, quote(*text));
                               return Outcome::pass();
                           };
                       });

    addScenarioCommand("expect field", "expect field <path> <Component>.<field> <json>",
                       [](ArgReader& in) -> Action {
                           std::string path = in.path("<path>");
                           Member m = in.member("<Component>.<field>");
                           const engine::ComponentInfo* type = &componentType(in, m.component);
                           // A stored field, or a value the component only shows
                           // (AudioSource.isPlaying).
                           const engine::ReadableInfo* readable = type->readable(m.name);
                           // The shown-only value is looked up first and wins if both exist.
                           // componentField runs only when there is none, so a name that is
                           // neither is reported while the script is read. Afterwards exactly one
                           // of the two pointers is set, and the action relies on this when it
                           // picks how to read.
                           const engine::FieldInfo* field =
                               readable ? nullptr : &componentField(in, *type, m.name);
                           engine::Json want = in.json("<json>");
                           return [path, m, type, field, readable, want](Context& ctx) {
                               std::string what =
                                   m.component + "." + m.name + " = " + want.dump() + " on " + path;
                               engine::GameObject* o = ctx.object(path);
                               if (!o) return Outcome::expected(what, "no object there");
                               engine::Component* c = componentOf(*o, *type);
                               if (!c)
                                   return Outcome::expected(what, "no " + m.component + " on it");
                               // Both ways give JSON, so one comparison serves stored fields and
                               // shown values.
                               engine::Json found = field ? field->type->write(field->address(c))
                                                          : readable->read(*c);
                               // The tolerance is needed because a field may be a float while the
                               // scenario gives a decimal number: 0.1 would not match exactly.
                               if (!jsonMatches(want, found, kTolerance))
                                   return Outcome::expected(what, found.dump());
                               return Outcome::pass();
                           };
                       });

    addScenarioCommand(
        "expect call", "expect call <path> <Component>.<Method> [argument...] returns <json>",
        [](ArgReader& in) -> Action {
            MethodCall call = readMethodCall(in, true);
            // The arguments have no fixed number, so this word marks where they end. It is only
            // peeked at first, so that a line without it gets a message about what is missing, and
            // then consumed to leave the JSON value next.
            if (in.peekPlain() != "returns") in.fail("missing returns <json> after the arguments");
            in.word("returns");
            engine::Json want = in.json("<json>");
            return [call, want](Context& ctx) {
                engine::Json found;
                // The method really runs, with whatever side effects it has. If the call itself
                // fails, that outcome is passed on as it is, because found then holds no result to
                // compare.
                Outcome ran = runMethodCall(call, ctx, &found);
                if (!ran.passed()) return ran;
                if (!jsonMatches(want, found, kTolerance))
                    return Outcome::expected(call.member.component + "." + call.member.name +
                                                 " on " + call.path + " to return " + want.dump(),
                                             found.dump());
                return Outcome::pass();
            };
        });

    // Registers both commands from one body. present is captured by value, since the handlers
    // outlive the loop.
    for (bool present : {true, false})
        addScenarioCommand(present ? "expect component" : "expect no-component",
                           present ? "expect component <path> <Component>"
                                   : "expect no-component <path> <Component>",
                           [present](ArgReader& in) -> Action {
                               std::string path = in.path("<path>");
                               std::string name = in.word("<Component>");
                               const engine::ComponentInfo* type = &componentType(in, name);
                               return [path, name, type, present](Context& ctx) {
                                   std::string what =
                                       (present ? "a " : "no ") + name + " on " + path;
                                   engine::GameObject* o = ctx.object(path);
                                   // An object that is not there is a mistake in the file, not an
                                   // answer.
                                   if (!o) return Outcome::expected(what, "no object there");
                                   // Fails when what was found and what was wanted differ. For
                                   // "expect no-component" with the component there, this is true
                                   // != false, and the message says that one was found.
                                   if ((componentOf(*o, *type) != nullptr) != present)
                                       return Outcome::expected(what, present ? "none" : "one");
                                   return Outcome::pass();
                               };
                           });

    addScenarioCommand(
        "expect active-children", "expect active-children <path> <N>", [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            // The lower limit is 0, so a scenario can demand that no child is active; a negative
            // count is refused while the script is read.
            long long want = in.integer("<N>", 0);
            return [path, want](Context& ctx) {
                std::string what = std::to_string(want) + " active children of " + path;
                engine::GameObject* o = ctx.object(path);
                if (!o) return Outcome::expected(what, "no object there");
                long long n = 0;
                // Looks at direct children only, not at deeper descendants. The state in the
                // hierarchy is counted, with true adding 1: three children of which one is
                // inactive give 2.
                for (const engine::Transform* child : o->transform().children())
                    n += child->gameObject().activeInHierarchy();
                if (n != want) return Outcome::expected(what, std::to_string(n));
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect pref", "expect pref <key> <int | \"text\" | absent>", [](ArgReader& in) -> Action {
            std::string key = in.word("<key>");
            StoredValue want = readExpectedStored(in);
            return [key, want](Context& ctx) {
                // Read from the store of the current runtime when the step runs, so it sees what
                // the game or an earlier "pref set" has written.
                StoredValue found = readStored(ctx.runtime().prefs(), key);
                if (!(found == want))
                    return Outcome::expected(
                        "the stored key " + quote(key) + " = " + want.describe(), found.describe());
                return Outcome::pass();
            };
        });

    addScenarioCommand("expect log", "expect log \"<exact line>\"",
                       [](ArgReader& in) { return expectLog(in, true); });
    addScenarioCommand("expect log-contains", "expect log-contains \"<fragment>\"",
                       [](ArgReader& in) { return expectLog(in, false); });

    addScenarioCommand("expect no-log", "expect no-log \"<fragment>\"",
                       [](ArgReader& in) -> Action {
                           std::string text = in.word("\"<fragment>\"");
                           return [text](Context& ctx) {
                               // Stops at the first record that contains the fragment and quotes
                               // it in full, so the message shows which line broke the
                               // expectation. An empty log passes.
                               for (auto& r : ctx.log())
                                   if (r.text.find(text) != std::string::npos)
                                       return Outcome::expected("no log line containing " +
                                                                    quote(text) + " " + where(ctx),
                                                                quote(r.text));
                               return Outcome::pass();
                           };
                       });

    addScenarioCommand(
        "expect log-count", "expect log-count \"<fragment>\" <N>", [](ArgReader& in) -> Action {
            std::string text = in.word("\"<fragment>\"");
            long long want = in.integer("<N>", 0);
            return [text, want](Context& ctx) {
                // Counts records, not occurrences: a record "hit hit" adds 1 for the fragment
                // "hit". The count must match exactly, so more lines than wanted fail as well.
                long long n = 0;
                for (auto& r : ctx.log())
                    if (r.text.find(text) != std::string::npos) ++n;
                if (n != want)
                    return Outcome::expected(std::to_string(want) + " log lines containing " +
                                                 quote(text) + " " + where(ctx),
                                             std::to_string(n));
                return Outcome::pass();
            };
        });

    addScenarioCommand("mark", "mark", [](ArgReader&) -> Action {
        return [](Context& ctx) {
            // Later log expectations then speak of the lines since the mark. This lets a scenario
            // check what one action logged without earlier lines counting.
            ctx.mark();
            return Outcome::pass();
        };
    });

    addScenarioCommand("expect timescale", "expect timescale <value>", [](ArgReader& in) -> Action {
        double want = in.number("<value>");
        return [want](Context& ctx) {
            double found = ctx.runtime().time().timeScale;
            // With 0.5 wanted, 0.50005 passes and 0.5002 fails.
            if (std::fabs(found - want) > kTolerance)
                return Outcome::expected("time scale " + number(want), number(found));
            return Outcome::pass();
        };
    });

    addScenarioCommand(
        "expect scene", "expect scene \"<active scene name>\"", [](ArgReader& in) -> Action {
            std::string want = in.word("\"<active scene name>\"");
            return [want](Context& ctx) {
                std::string found = ctx.runtime().scenes().activeSceneName();
                // The name must match exactly. An empty name is reported as no scene loaded, which
                // is clearer than a pair of empty quotes.
                if (found != want)
                    return Outcome::expected("the active scene " + quote(want),
                                             found.empty() ? "no scene loaded" : quote(found));
                return Outcome::pass();
            };
        });
}

} // namespace scenario::detail
