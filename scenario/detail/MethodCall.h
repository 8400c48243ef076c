// A registered method called from a scenario line, `<path> <Component>.<Method> [argument...]`:
// read and checked against the registry when the file is checked, run later. `call` runs it,
// `expect call ... returns <json>` checks what it answers.
#pragma once

#include "engine/registry/Registry.h"
#include "scenario/Commands.h"

#include <string>
#include <vector>

namespace scenario::detail {

struct CallArgument {
    engine::ArgKind kind = engine::ArgKind::None;
    engine::Argument value;
    std::string objectPath; // for ArgKind::Object, resolved when the line runs
};

struct MethodCall {
    std::string path;
    Member member;
    const engine::ComponentInfo* type = nullptr; // null: GameObject.SetActive
    const engine::MethodInfo* method = nullptr;
    std::vector<CallArgument> arguments;
};

/// Reads the call and checks the method and each argument's kind. With `untilReturns` the
/// arguments end at the plain word `returns` (which is left for the caller to read).
MethodCall readMethodCall(ArgReader& in, bool untilReturns);

/// Calls it on the first component of the type on the object; `result` (when given) gets the
/// method's answer as JSON (null for a method that answers nothing).
Outcome runMethodCall(const MethodCall& call, Context& ctx, engine::Json* result);

} // namespace scenario::detail
