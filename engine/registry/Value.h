// What the registry's methods take: no argument, or one boolean, integer, float, text or object.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <string>
#include <variant>

namespace engine {

enum class ArgKind { None, Bool, Int, Float, String, Object };

using Argument = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

inline ArgKind argKindOf(const Argument& a) {
    return static_cast<ArgKind>(a.index());
}
const char* toString(ArgKind kind);

} // namespace engine
