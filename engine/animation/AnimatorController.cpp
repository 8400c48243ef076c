/*
 * Turns an animator's set-up from JSON into index-linked structures and back. readController reads
 * parameters first, then states, then the default and the transitions, because the later parts
 * name earlier ones and are stored as indexes into them. The read helpers return an error text,
 * with an empty string meaning success, and the first error ends the read. writeController goes
 * the other way and turns indexes back into names, so both directions must agree on keys and
 * spellings. animatorControllerType wraps the two in the type description that the registry uses.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimatorControllerType.h"

#include <cmath>
#include <initializer_list>

namespace engine {

// Linear search giving -1 when the name is absent. The reader also uses it to detect duplicates,
// so it must work on a half-filled list.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {

using Test = AnimatorCondition::Test;

// Used for both reading and writing, so a type's spelling in files is kept in one place.
constexpr std::pair<ParameterType, const char*> kTypes[] = {{ParameterType::Bool, "bool"},
                                                            {ParameterType::Trigger, "trigger"},
                                                            {ParameterType::Float, "float"},
                                                            {ParameterType::Int, "int"}};

// Checks that j is an object holding no keys beyond `allowed`; missing keys are left to the
// caller. For a state with the key "sped" the text is: unknown key 'sped' (a state has name, clip,
// speed). Callers run it first because their key lookups need an object.
std::string onlyKeys(const Json& j, std::initializer_list<const char*> allowed, const char* what) {
    if (!j.is_object()) return std::string("expected ") + what + ", found " + describeJson(j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        std::string list;
        for (const char* a : allowed) {
            ok = ok || it.key() == a;
            list += (list.empty() ? "" : ", ") + std::string(a);
        }
        if (!ok) return "unknown key '" + it.key() + "' (" + what + " has " + list + ")";
    }
    return "";
}

// Fills p step by step, so p is complete only when the returned text is empty. The type must be
// settled before the value, since it decides which JSON kind the value may have.
std::string readParameter(const Json& j, AnimatorParameter& p) {
    if (auto e = onlyKeys(j, {"name", "type", "value"}, "a parameter"); !e.empty()) return e;
    if (!j.contains("name") || !j["name"].is_string() ||
        j["name"].get_ref<const std::string&>().empty())
        return "a parameter needs a \"name\" that is not empty";
    p.name = j["name"].get<std::string>();
    std::string type = j.value("type", std::string("bool"));
    bool known = false;
    for (auto& [t, n] : kTypes)
        if (type == n) {
            p.type = t;
            known = true;
        }
    if (!known) return "parameter '" + p.name + "': \"type\" is bool, trigger, float or int";
    // Without a value the parameter keeps its initial 0, which is also false for a boolean and
    // unset for a trigger.
    if (!j.contains("value")) return "";
    const Json& v = j["value"];
    switch (p.type) {
    case ParameterType::Bool:
    case ParameterType::Trigger:
        if (!v.is_boolean()) return "parameter '" + p.name + "': \"value\" is true or false";
        p.value = v.get<bool>() ? 1.0f : 0.0f;
        break;
    case ParameterType::Float:
        if (!v.is_number()) return "parameter '" + p.name + "': \"value\" is a number";
        p.value = v.get<float>();
        break;
    case ParameterType::Int:
        // Stricter than a float's check: 3 passes, 3.0 is refused.
        if (!v.is_number_integer()) return "parameter '" + p.name + "': \"value\" is an integer";
        p.value = static_cast<float>(v.get<int>());
        break;
    }
    return "";
}

// Resolves the parameter's name to its index and picks the test that fits its type. The parameters
// in c must therefore be complete before conditions are read.
std::string readCondition(const Json& j, const AnimatorController& c, AnimatorCondition& out) {
    if (auto e = onlyKeys(j, {"parameter", "is", "above", "below", "equals", "notEquals"},
                          "a condition");
        !e.empty())
        return e;
    if (!j.contains("parameter") || !j["parameter"].is_string())
        return "a condition needs \"parameter\", a parameter's name";
    std::string name = j["parameter"].get<std::string>();
    out.parameter = c.parameterIndex(name);
    if (out.parameter < 0) return "no parameter named '" + name + "'";
    ParameterType type = c.parameters[static_cast<std::size_t>(out.parameter)].type;
    // onlyKeys and the check for "parameter" leave just test keys besides that one, so size minus
    // one counts the tests. "above" and "below" together give 2 and are refused; a range is
    // written as two conditions, since all conditions of a transition must hold.
    std::size_t tests = j.size() - 1;
    if (tests > 1) return "condition on '" + name + "': give one test";
    switch (type) {
    case ParameterType::Trigger:
        if (tests != 0) return "condition on trigger '" + name + "': a trigger takes no test";
        out.test = Test::Triggered;
        return "";
    case ParameterType::Bool:
        if (!j.contains("is") || !j["is"].is_boolean())
            return "condition on '" + name + "': a boolean takes \"is\": true or false";
        out.test = j["is"].get<bool>() ? Test::IsTrue : Test::IsFalse;
        return "";
    case ParameterType::Float:
    case ParameterType::Int:
        // At most one key is present here, so the order of the pairs does not matter. An "is" on a
        // number matches none of them and reaches the message after the loop.
        for (auto& [key, test] :
             {std::pair{"above", Test::Above}, std::pair{"below", Test::Below},
              std::pair{"equals", Test::Equals}, std::pair{"notEquals", Test::NotEquals}}) {
            if (!j.contains(key)) continue;
            if (!j[key].is_number())
                return "condition on '" + name + "': \"" + key + "\" is a number";
            // Exact equality is kept for integers; a computed float may miss the threshold by a
            // rounding error.
            if (type == ParameterType::Float && (test == Test::Equals || test == Test::NotEquals))
                return "condition on float '" + name + "': use \"above\" or \"below\"";
            out.test = test;
            out.threshold = j[key].get<float>();
            return "";
        }
        return "condition on '" + name +
               "': a number takes \"above\", \"below\", \"equals\" or \"notEquals\"";
    }
    return "";
}

std::string readController(const Json& j, AnimatorController& c, ReadContext& ctx) {
    if (auto e =
            onlyKeys(j, {"parameters", "states", "default", "transitions"}, "an animator set-up");
        !e.empty())
        return e;
    // Drops what c held before, so reading into a used set-up does not append to its lists and
    // defaultState is back at 0.
    c = AnimatorController{};
    for (const char* list : {"parameters", "states", "transitions"})
        if (j.contains(list) && !j[list].is_array())
            return std::string("\"") + list + "\" is a list, found " + describeJson(j[list]);
    if (j.contains("parameters"))
        for (const Json& p : j["parameters"]) {
            AnimatorParameter param;
            if (auto e = readParameter(p, param); !e.empty()) return "parameters: " + e;
            // Names must be unique because conditions find a parameter by name, and the search
            // would stop at the first match.
            if (c.parameterIndex(param.name) >= 0)
                return "parameters: '" + param.name + "' is declared twice";
            c.parameters.push_back(std::move(param));
        }
    if (j.contains("states"))
        for (const Json& s : j["states"]) {
            if (auto e = onlyKeys(s, {"name", "clip", "speed"}, "a state"); !e.empty())
                return "states: " + e;
            if (!s.contains("name") || !s["name"].is_string() ||
                s["name"].get_ref<const std::string&>().empty())
                return "states: a state needs a \"name\" that is not empty";
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            // Reserved, because a transition's "from" could not tell such a state from the
            // wildcard.
            if (state.name == "any") return "states: 'any' names every state in transitions";
            if (c.stateIndex(state.name) >= 0)
                return "states: '" + state.name + "' is declared twice";
            if (s.contains("speed")) {
                if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<double>()))
                    return "state '" + state.name + "': \"speed\" is a number";
                state.speed = s["speed"].get<float>();
            }
            // A missing clip and a null one mean the same; writeController writes null for a state
            // without a clip.
            if (s.contains("clip") && !s["clip"].is_null()) {
                if (!s["clip"].is_string())
                    return "state '" + state.name + "': \"clip\" is a clip's name";
                std::string clip = s["clip"].get<std::string>();
                auto found = ctx.resolveAsset(AnimationClip::kKind, clip);
                if (!found)
                    return "state '" + state.name + "': no animation named '" + clip +
                           "' in the project's assets";
                // The asset comes back without its type; the cast relies on having asked for
                // AnimationClip's kind.
                state.clip = std::static_pointer_cast<const AnimationClip>(found);
            }
            c.states.push_back(std::move(state));
        }
    // When left out, defaultState stays 0, the first state. It is resolved after the states so
    // that it may name one anywhere in the list.
    if (j.contains("default")) {
        if (!j["default"].is_string()) return "\"default\" is a state's name";
        c.defaultState = c.stateIndex(j["default"].get<std::string>());
        if (c.defaultState < 0)
            return "\"default\": no state named '" + j["default"].get<std::string>() + "'";
    }
    if (j.contains("transitions")) {
        const Json& list = j["transitions"];
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& t = list[i];
            // Prefixes errors with the zero-based position, since transitions have no name: the
            // second one reports as transitions[1].
            std::string where = "transitions[" + std::to_string(i) + "]: ";
            if (auto e = onlyKeys(t, {"from", "to", "when", "exitTime"}, "a transition");
                !e.empty())
                return where + e;
            AnimatorTransition tr;
            if (!t.contains("from") || !t["from"].is_string() || !t.contains("to") ||
                !t["to"].is_string())
                return where + "needs \"from\" (a state or \"any\") and \"to\" (a state)";
            std::string from = t["from"].get<std::string>(), to = t["to"].get<std::string>();
            // Both "any" and an unknown name give -1, so the next line checks the text again to
            // tell them apart.
            tr.from = from == "any" ? -1 : c.stateIndex(from);
            if (from != "any" && tr.from < 0) return where + "no state named '" + from + "'";
            tr.to = c.stateIndex(to);
            if (tr.to < 0) return where + "no state named '" + to + "'";
            if (t.contains("when")) {
                if (!t["when"].is_array()) return where + "\"when\" is a list of conditions";
                for (const Json& cond : t["when"]) {
                    AnimatorCondition ac;
                    if (auto e = readCondition(cond, c, ac); !e.empty()) return where + e;
                    tr.conditions.push_back(ac);
                }
            }
            if (t.contains("exitTime")) {
                // Written as a negated comparison so that NaN is refused along with negative
                // numbers.
                if (!t["exitTime"].is_number() || !(t["exitTime"].get<double>() >= 0))
                    return where + "\"exitTime\" is a share of the clip from 0";
                tr.exitTime = t["exitTime"].get<float>();
            }
            // An exitTime below 0 still means unset here. With no conditions either, nothing would
            // hold the transition back. An exitTime of 0 is accepted because it was given
            // explicitly.
            if (tr.conditions.empty() && tr.exitTime < 0)
                return where + "give conditions (\"when\") or an \"exitTime\", or it fires at once";
            c.transitions.push_back(std::move(tr));
        }
    }
    return "";
}

const char* typeName(ParameterType t) {
    for (auto& [type, n] : kTypes)
        if (type == t) return n;
    return "bool";
}

// Needs valid indexes throughout, as it looks up names with them unchecked. Values equal to the
// defaults are written too, such as a speed of 1.
Json writeController(const AnimatorController& c) {
    Json out = Json::object();
    Json params = Json::array();
    for (auto& p : c.parameters) {
        Json e = {{"name", p.name}, {"type", typeName(p.type)}};
        // Each type goes out as the JSON kind readParameter accepts: a stored 1.0 becomes true for
        // a boolean, 1 for an integer and stays a float for a float.
        if (p.type == ParameterType::Bool || p.type == ParameterType::Trigger)
            e["value"] = p.value != 0;
        else if (p.type == ParameterType::Int)
            e["value"] = static_cast<int>(p.value);
        else
            e["value"] = p.value;
        params.push_back(std::move(e));
    }
    out["parameters"] = std::move(params);
    Json states = Json::array();
    for (auto& s : c.states) {
        Json e = {{"name", s.name}, {"speed", s.speed}};
        e["clip"] = s.clip ? Json(s.clip->name) : Json(nullptr);
        states.push_back(std::move(e));
    }
    out["states"] = std::move(states);
    // Left out when there are no states, since index 0 would have no name to look up.
    if (!c.states.empty()) out["default"] = c.states[static_cast<std::size_t>(c.defaultState)].name;
    Json transitions = Json::array();
    for (auto& t : c.transitions) {
        Json e;
        e["from"] = t.from < 0 ? "any" : c.states[static_cast<std::size_t>(t.from)].name;
        e["to"] = c.states[static_cast<std::size_t>(t.to)].name;
        Json when = Json::array();
        for (auto& cond : t.conditions) {
            Json w = {{"parameter", c.parameters[static_cast<std::size_t>(cond.parameter)].name}};
            // Writes one test key per condition, and none for a trigger, because readCondition
            // refuses a trigger that has a test.
            switch (cond.test) {
            case Test::IsTrue:
                w["is"] = true;
                break;
            case Test::IsFalse:
                w["is"] = false;
                break;
            case Test::Triggered:
                break;
            case Test::Above:
                w["above"] = cond.threshold;
                break;
            case Test::Below:
                w["below"] = cond.threshold;
                break;
            case Test::Equals:
                w["equals"] = cond.threshold;
                break;
            case Test::NotEquals:
                w["notEquals"] = cond.threshold;
                break;
            }
            when.push_back(std::move(w));
        }
        e["when"] = std::move(when);
        // A negative exitTime marks an unset one and must not be written, as the reader refuses
        // it.
        if (t.exitTime >= 0) e["exitTime"] = t.exitTime;
        transitions.push_back(std::move(e));
    }
    out["transitions"] = std::move(transitions);
    return out;
}

} // namespace

// Built on the first call and shared by reference from then on. The read and write functions take
// untyped pointers, so callers must pass the address of an AnimatorController.
TypeInfo& detail::animatorControllerType() {
    static TypeInfo t = [] {
        TypeInfo i = makeType(FieldKind::Record, "animator set-up");
        i.read = [](void* dst, const Json& j, ReadContext& ctx) -> std::string {
            return readController(j, *static_cast<AnimatorController*>(dst), ctx);
        };
        i.write = [](const void* src) -> Json {
            return writeController(*static_cast<const AnimatorController*>(src));
        };
        return i;
    }();
    return t;
}

} // namespace engine
