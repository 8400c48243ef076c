/*
 * Turns the names written in a scenario line into registry entries and live components, and builds
 * the texts that failures print. The two registry lookups work while a line is being read and
 * refuse it through the reader. The object helpers work on a running scene and hand back null or
 * text instead. The JSON comparison stands apart and recurses through nested values.
 */
#include "scenario/detail/Lookup.h"

#include "engine/object/GameObject.h"

#include <cmath>

namespace scenario::detail {

const engine::ComponentInfo& componentType(ArgReader& in, const std::string& name) {
    const engine::ComponentInfo* info = engine::Registry::global().find(name);
    if (!info) in.fail("unknown component type '" + name + "'");
    // Relies on fail not returning, since the pointer is dereferenced next. Callers may keep the
    // entry's address, as readMethodCall does.
    return *info;
}

const engine::FieldInfo& componentField(ArgReader& in, const engine::ComponentInfo& type,
                                        const std::string& field) {
    const engine::FieldInfo* f = type.field(field);
    if (!f) in.fail(type.name + " has no field '" + field + "'");
    return *f;
}

engine::Component* componentOf(const engine::GameObject& object,
                               const engine::ComponentInfo& type) {
    for (auto& c : object.components())
        if (type.isInstance(*c)) return c.get();
    return nullptr;
}

Outcome noObject(std::string_view path) {
    return Outcome::fail("no object at " + std::string(path));
}

std::string inactiveReason(const engine::GameObject& object) {
    // Starts at the object itself, so the nearest switched-off one is named when several are off.
    for (const engine::Transform* t = &object.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return "(inactive: " + t->gameObject().path() + ")";
    return "";
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Backslashes are escaped as well as quotes, so a\b becomes "a\\b" and stays distinct from
        // an escaped quote.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

bool jsonMatches(const engine::Json& want, const engine::Json& found, double tolerance) {
    if (want.is_number() && found.is_number())
        return std::fabs(want.get<double>() - found.get<double>()) <= tolerance;
    if (want.is_array() && found.is_array()) {
        if (want.size() != found.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!jsonMatches(want[i], found[i], tolerance)) return false;
        return true;
    }
    if (want.is_object() && found.is_object()) {
        if (want.size() != found.size()) return false;
        // With equal sizes, finding every wanted key also rules out extra ones.
        for (auto it = want.begin(); it != want.end(); ++it) {
            auto other = found.find(it.key());
            if (other == found.end() || !jsonMatches(it.value(), *other, tolerance)) return false;
        }
        return true;
    }
    return want == found;
}

} // namespace scenario::detail
