// Finding what a line names: objects by path, components by registered type, fields, and the
// JSON comparison the field expectations use.
#pragma once

#include "engine/registry/Registry.h"
#include "scenario/Commands.h"

#include <string>
#include <string_view>

namespace scenario::detail {

/// The registered type, or the line is refused ("unknown component type").
const engine::ComponentInfo& componentType(ArgReader& in, const std::string& name);
/// The registered field of `type`, or the line is refused.
const engine::FieldInfo& componentField(ArgReader& in, const engine::ComponentInfo& type,
                                        const std::string& field);

/// The first component on `object` of the type (or derived from it), null if none.
engine::Component* componentOf(const engine::GameObject& object, const engine::ComponentInfo& type);

/// "no object at Canvas/Play"
Outcome noObject(std::string_view path);
/// Why an object is not active in the hierarchy: "(inactive: Canvas)" names the first object
/// on the way up whose own flag is off.
std::string inactiveReason(const engine::GameObject& object);

/// Text as the scenario writes it back in messages: "a \"b\"".
std::string quote(std::string_view text);

/// Equal JSON values, numbers within `tolerance` of each other.
bool jsonMatches(const engine::Json& want, const engine::Json& found, double tolerance);

} // namespace scenario::detail
