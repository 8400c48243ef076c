/*
 * Runs the call lists that scene data configures, and converts them from and to JSON. Reading
 * checks the shape, method and argument kind of a call against the global registry at once, but
 * leaves object paths to a deferred step. Invoking looks up the component type and method by name
 * again for each call and passes over what it cannot find. A nesting record shared by all lists
 * counts those in progress, so that lists which trigger each other are cut off.
 */
#include "engine/registry/EventList.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace engine {

namespace {

// Methods every object has, reachable from event lists as component "GameObject".
bool callObjectMethod(GameObject& o, const std::string& method, const Argument& a) {
    // The argument must already hold a bool; nothing is converted. Any other method or argument
    // gives false, which callOne ignores.
    if (method == "SetActive" && std::holds_alternative<bool>(a)) {
        o.setActive(std::get<bool>(a));
        return true;
    }
    return false;
}

// Event lists that call each other (directly, or through the objects they switch) would recurse
// until the stack runs out. Lists nest at most this deep; past it the call is refused and the
// rest of that whole chain is dropped, so a loop costs one error line, not a fan-out of retries.
constexpr std::size_t kMaxNesting = 32;

// The pointers in calls lead into the copies that running invoke frames hold, so a call must be
// popped before its frame ends.
struct Nesting {
    std::vector<const EventCall*> calls; // the calls in progress, outermost first
    std::size_t lists = 0;               // invocations in progress
    bool dropping = false;
};
Nesting g_nesting; // event lists run on the main thread only

std::string describeCall(const EventCall& call) {
    GameObject* target = call.target.get();
    return (target ? target->path() : std::string("(gone)")) + " " + call.component + "." +
           call.method;
}

// Reports the loop and starts the dropping. Two lists that call each other 32 deep leave 32
// entries in calls but only two names in the message. Plain listeners are not recorded there, so
// they are not named.
void refuseTooDeep() {
    // Name each call of the loop once, in the order the chain first made it.
    std::vector<std::string> seen;
    for (const EventCall* call : g_nesting.calls) {
        std::string d = describeCall(*call);
        if (std::find(seen.begin(), seen.end(), d) == seen.end()) seen.push_back(std::move(d));
    }
    std::string chain;
    for (std::size_t i = 0; i < seen.size() && i < 8; ++i)
        chain += (i ? ", " : "") + seen[i];
    // With nine distinct calls the message names eight and ends in dots.
    if (seen.size() > 8) chain += ", ...";
    Log::error("Event lists call each other more than " + std::to_string(kMaxNesting) +
               " deep (through " + chain + "); the rest of this chain of calls is dropped");
    g_nesting.dropping = true;
}

// Counts one list as in progress for as long as the scope lives, whichever return ends invoke.
// Dropping is cleared only when the count is back at zero, so the whole chain unwinds before lists
// run again.
class NestingScope {
public:
    NestingScope() { ++g_nesting.lists; }
    ~NestingScope() {
        if (--g_nesting.lists == 0) g_nesting.dropping = false;
    }
    // A copy would count down twice for one count up, and the unsigned counter would wrap below
    // zero.
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

void callOne(const Registry& registry, const EventCall& call) {
    GameObject* target = call.target.get();
    if (!target) return;
    if (call.component == "GameObject") {
        callObjectMethod(*target, call.method, call.argument);
        return;
    }
    const ComponentInfo* info = registry.find(call.component);
    if (!info) return;
    const MethodInfo* m = info->method(call.method);
    if (!m) return;
    // Only the first matching component gets the call. isInstance is a dynamic cast, so a
    // component derived from the named type matches too. Returning straight after the call keeps
    // the loop from stepping through a component list that the method may have changed.
    for (auto& c : target->components()) {
        if (!info->isInstance(*c)) continue;
        m->call(*c, call.argument);
        return;
    }
}

} // namespace

void EventList::invoke() const {
    if (g_nesting.dropping) return;
    // This is tested before the scope counts the new list, so 32 lists can be in progress and the
    // 33rd is refused.
    if (g_nesting.lists >= kMaxNesting) {
        refuseTooDeep();
        return;
    }
    NestingScope scope;
    // A copy: a call may change this very list (or destroy its owner).
    std::vector<EventCall> copy = calls;
    // Listeners are copied for the same reason: one that adds or removes listeners affects the
    // next invoke, not this one.
    auto listeners = listeners_;
    const Registry& registry = Registry::global();
    for (const EventCall& call : copy) {
        // The call before this one may have hit the limit further down, so the flag is read again
        // before each step.
        if (g_nesting.dropping) return;
        g_nesting.calls.push_back(&call);
        callOne(registry, call);
        g_nesting.calls.pop_back();
    }
    for (auto& l : listeners) {
        if (g_nesting.dropping) return;
        l();
    }
}

// Returns an empty text when the call is acceptable, else the first problem found. Kinds must be
// equal, with no conversion, so the reader has to settle whether a whole number counts as Int or
// Float before it asks.
std::string detail::checkEventCall(const std::string& component, const std::string& method,
                                   ArgKind given) {
    if (component == "GameObject") {
        if (method != "SetActive")
            return "GameObject has no method '" + method + "' (only SetActive)";
        if (given != ArgKind::Bool) return "GameObject.SetActive takes a boolean";
        return "";
    }
    const ComponentInfo* info = Registry::global().find(component);
    if (!info) return "unknown component type '" + component + "'";
    const MethodInfo* m = info->method(method);
    if (!m) return component + " has no method '" + method + "'";
    // This has to come before the kind check: param is None for a method of several parameters, so
    // a call without an argument would otherwise pass.
    if (m->params.size() > 1)
        return component + "." + method + " takes " + std::to_string(m->params.size()) +
               " arguments; an event list gives at most one";
    if (m->param != given)
        return component + "." + method + " takes " + toString(m->param) + ", the call gives " +
               toString(given);
    return "";
}

TypeInfo& detail::eventListType() {
    static TypeInfo t = [] {
        TypeInfo i = makeType(FieldKind::EventList, "event list");
        i.read = [](void* d, const Json& j, ReadContext& ctx) -> std::string {
            if (!j.is_array()) return "expected a list of calls, found " + describeJson(j);
            auto& list = *static_cast<EventList*>(d);
            // The list gets its full size up front because the deferred steps keep references to
            // its elements, which growth would move. Earlier calls are replaced, while plain
            // listeners stay.
            list.calls.assign(j.size(), EventCall{});
            for (std::size_t k = 0; k < j.size(); ++k) {
                const Json& c = j[k];
                std::string where = "call " + std::to_string(k) + ": ";
                if (!c.is_object()) return where + "expected an object, found " + describeJson(c);
                // Unknown keys are errors, so a misspelled "argument" is reported instead of being
                // ignored.
                for (auto it = c.begin(); it != c.end(); ++it)
                    if (it.key() != "target" && it.key() != "component" && it.key() != "method" &&
                        it.key() != "argument")
                        return where + "unknown key '" + it.key() + "'";
                if (!c.contains("target") || !c["target"].is_string())
                    return where + "needs \"target\": an object path";
                if (!c.contains("component") || !c["component"].is_string())
                    return where + "needs \"component\": a component type";
                if (!c.contains("method") || !c["method"].is_string())
                    return where + "needs \"method\": a method name";
                EventCall& call = list.calls[k];
                call.component = c["component"].get<std::string>();
                call.method = c["method"].get<std::string>();
                ArgKind given = ArgKind::None;
                std::string objectArg;
                if (c.contains("argument")) {
                    const Json& a = c["argument"];
                    // The wanted kind decides how the JSON is taken: 3 becomes 3.0 for a Float
                    // parameter, and a text becomes an object path for an Object parameter. An
                    // unknown type or method leaves None here and is reported by checkEventCall
                    // below.
                    const ComponentInfo* info = Registry::global().find(call.component);
                    const MethodInfo* m = info ? info->method(call.method) : nullptr;
                    ArgKind want = m ? m->param : ArgKind::None;
                    if (a.is_boolean()) {
                        given = ArgKind::Bool;
                        call.argument = a.get<bool>();
                    } else if (a.is_number_integer() && want != ArgKind::Float) {
                        // Unsigned values are compared as unsigned, since a huge one could turn
                        // negative as a signed number. 2147483647 passes and 2147483648 is
                        // refused.
                        if (a.is_number_unsigned() ? a.get<std::uint64_t>() > INT32_MAX
                                                   : (a.get<std::int64_t>() < INT32_MIN ||
                                                      a.get<std::int64_t>() > INT32_MAX))
                            return where + "the argument " + a.dump() +
                                   " does not fit a 32-bit integer";
                        given = ArgKind::Int;
                        call.argument = a.get<int>();
                    } else if (a.is_number()) {
                        // Fractions land here whatever the method wants, so 0.5 for an Int
                        // parameter is refused by the kind check below.
                        given = ArgKind::Float;
                        float f = 0;
                        if (std::string err = toFloat(a, f); !err.empty())
                            return where + "the argument: " + err;
                        call.argument = f;
                    } else if (a.is_string() && want == ArgKind::Object) {
                        given = ArgKind::Object;
                        objectArg = a.get<std::string>();
                    } else if (a.is_string()) {
                        given = ArgKind::String;
                        call.argument = a.get<std::string>();
                    } else {
                        return where +
                               "the argument must be a boolean, number, text or object "
                               "path, found " +
                               describeJson(a);
                    }
                }
                std::string err = checkEventCall(call.component, call.method, given);
                if (!err.empty()) return where + err;
                std::string path = c["target"].get<std::string>();
                // The step holds ctx and call by reference, so both must stay in place until it
                // runs. The texts belong to this pass of the loop and are therefore copied.
                ctx.defer([&ctx, &call, path, objectArg, where]() -> std::string {
                    GameObject* o = ctx.resolveObject(path);
                    if (!o) return where + "no object at path '" + path + "'";
                    call.target = o;
                    if (!objectArg.empty()) {
                        GameObject* a = ctx.resolveObject(objectArg);
                        if (!a) return where + "no object at path '" + objectArg + "'";
                        call.argument = Ref<GameObject>(a);
                    }
                    return "";
                });
            }
            return "";
        };
        // Plain listeners are left out, as a callable has no JSON form. A call whose target is
        // gone is still written, with an empty path.
        i.write = [](const void* s) -> Json {
            Json out = Json::array();
            for (auto& call : static_cast<const EventList*>(s)->calls) {
                Json c{{"target", call.target ? call.target->path() : std::string()},
                       {"component", call.component},
                       {"method", call.method}};
                std::visit(
                    [&](auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        // An object argument is written as its path, and the key is omitted if the
                        // object is gone. A call without an argument gets no key either.
                        if constexpr (std::is_same_v<V, Ref<GameObject>>) {
                            if (v) c["argument"] = v->path();
                        } else if constexpr (!std::is_same_v<V, std::monostate>) {
                            c["argument"] = v;
                        }
                    },
                    call.argument);
                out.push_back(c);
            }
            return out;
        };
        return i;
    }();
    return t;
}

} // namespace engine
