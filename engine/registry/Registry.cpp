/*
 * Answers lookups by name for registered component types and for their fields, methods and
 * readable values, giving null when a name is absent. It also adapts an event list's single
 * argument to the general form that MethodInfo::invoke takes.
 */
#include "engine/registry/Registry.h"

namespace engine {

const char* toString(ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "a boolean";
    case ArgKind::Int:
        return "an integer";
    case ArgKind::Float:
        return "a number";
    case ArgKind::String:
        return "a text";
    case ArgKind::Object:
        return "an object";
    }
    return "?";
}

const FieldInfo* ComponentInfo::field(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* ComponentInfo::method(std::string_view methodName) const {
    for (auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const ReadableInfo* ComponentInfo::readable(std::string_view readableName) const {
    for (auto& r : readables)
        if (r.name == readableName) return &r;
    return nullptr;
}

// An empty argument becomes an empty span, anything else a span of one over the caller's value.
// The count must equal the method's parameter count, or invoke calls nothing and returns null.
Json MethodInfo::call(Component& c, const Argument& argument) const {
    if (std::holds_alternative<std::monostate>(argument)) return invoke(c, {});
    return invoke(c, std::span<const Argument>(&argument, 1));
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

const ComponentInfo* Registry::find(std::string_view name) const {
    // The map's transparent comparison takes the string_view directly, without building a
    // std::string.
    auto it = components_.find(name);
    return it == components_.end() ? nullptr : it->second.get();
}

const ComponentInfo* Registry::infoOf(const Component& c) const {
    return find(c.typeName());
}

std::vector<std::string> Registry::componentNames() const {
    std::vector<std::string> out;
    for (auto& [name, info] : components_)
        out.push_back(name);
    return out;
}

} // namespace engine
