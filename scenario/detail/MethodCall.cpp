/*
 * Reads a method call from a scenario line and later performs it on the scene. Reading settles all
 * that the registry can answer: the component type, the method, and the number and kinds of the
 * arguments. Running then needs just the live objects, which are looked up by path at that moment.
 * A call without a component type stands for GameObject.SetActive, and both halves depend on that
 * convention.
 */
#include "scenario/detail/MethodCall.h"

#include "engine/object/GameObject.h"
#include "scenario/detail/Lookup.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace scenario::detail {

namespace {

/// One argument: `want` (the parameter's kind) tells a whole number meant as a float apart.
CallArgument readCallArgument(ArgReader& in, engine::ArgKind want) {
    CallArgument a;
    ArgReader::Word w = in.next("[argument]");
    const std::string& t = w.text;
    // An object reference is tested before plain quoted text, because a quoted reference would
    // otherwise be taken as a string. The first character is the @ and is cut off.
    if (w.quotedReference || (!w.quoted && !t.empty() && t[0] == '@')) {
        a.kind = engine::ArgKind::Object;
        a.objectPath = t.substr(1);
        if (a.objectPath.empty()) in.fail("an object argument needs a path after @");
    } else if (w.quoted) {
        a.kind = engine::ArgKind::String;
        a.value = t;
    } else if (t == "true" || t == "false") {
        a.kind = engine::ArgKind::Bool;
        a.value = t == "true";
    } else {
        long long whole = 0;
        double real = 0;
        const char* end = t.data() + t.size();
        // Both parses must consume the whole word to count. For 3.5 the integer parse stops at the
        // point, so the float branch takes it; 3 goes there too when the parameter is a float. A
        // whole number too big for long long also lands in the float branch.
        auto wi = std::from_chars(t.data(), end, whole);
        auto wr = std::from_chars(t.data(), end, real);
        if (wi.ec == std::errc() && wi.ptr == end && want != engine::ArgKind::Float) {
            if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max())
                in.fail("the argument " + t + " does not fit a 32-bit integer");
            a.kind = engine::ArgKind::Int;
            a.value = static_cast<int>(whole);
        } else if (wr.ec == std::errc() && wr.ptr == end && std::isfinite(real)) {
            float f = 0;
            if (std::string err = engine::toFloat(real, f); !err.empty())
                in.fail("the argument " + t + ": " + err);
            a.kind = engine::ArgKind::Float;
            a.value = f;
        } else {
            in.fail("[argument] must be true, false, a number, a quoted text or @<path>, found " +
                    t);
        }
    }
    return a;
}

std::string kindsText(const std::vector<engine::ArgKind>& kinds) {
    if (kinds.empty()) return "no argument";
    std::string out;
    // Gives "A", "A and B" or "A, B and C" for one, two or three kinds.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        out += std::string(i == 0                  ? ""
                           : i + 1 == kinds.size() ? " and "
                                                   : ", ") +
               engine::toString(kinds[i]);
    return out;
}

} // namespace

MethodCall readMethodCall(ArgReader& in, bool untilReturns) {
    MethodCall call;
    call.path = in.path("<path>");
    call.member = in.member("<Component>.<Method>");
    std::vector<engine::ArgKind> want;
    // Leaves type and method null, which runMethodCall takes as the sign for SetActive.
    if (call.member.component == "GameObject") {
        if (call.member.name != "SetActive")
            in.fail("GameObject has no method '" + call.member.name + "' (only SetActive)");
        want = {engine::ArgKind::Bool};
    } else {
        call.type = &componentType(in, call.member.component);
        call.method = call.type->method(call.member.name);
        if (!call.method)
            in.fail(call.member.component + " has no method '" + call.member.name + "'");
        want = call.method->params;
    }
    std::vector<engine::ArgKind> given;
    while (in.more() && !(untilReturns && in.peekPlain() == "returns")) {
        // Arguments beyond the declared ones are still read, with no expected kind, so that the
        // message below can list everything the call gives.
        engine::ArgKind next =
            given.size() < want.size() ? want[given.size()] : engine::ArgKind::None;
        call.arguments.push_back(readCallArgument(in, next));
        given.push_back(call.arguments.back().kind);
    }
    // Compares count, order and kinds at once: SetActive 1 gives an Int where a Bool is wanted and
    // is refused.
    if (given != want)
        in.fail(call.member.component + "." + call.member.name + " takes " + kindsText(want) +
                ", the call gives " + kindsText(given));
    return call;
}

Outcome runMethodCall(const MethodCall& call, Context& ctx, engine::Json* result) {
    engine::GameObject* object = ctx.object(call.path);
    if (!object) return noObject(call.path);
    std::vector<engine::Argument> values;
    // Object paths are resolved here, in argument order, before anything is called, so a missing
    // one fails the line without side effects from the method.
    for (const CallArgument& a : call.arguments) {
        if (a.kind != engine::ArgKind::Object) {
            values.push_back(a.value);
            continue;
        }
        engine::GameObject* target = ctx.object(a.objectPath);
        if (!target) return noObject(a.objectPath);
        values.push_back(engine::Ref<engine::GameObject>(target));
    }
    if (!call.type) { // GameObject.SetActive
        // Reading has already ensured exactly one Bool argument, which at(0) and get<bool> depend
        // on.
        object->setActive(std::get<bool>(values.at(0)));
        if (result) *result = engine::Json();
        return Outcome::pass();
    }
    engine::Component* c = componentOf(*object, *call.type);
    if (!c) return Outcome::fail("no " + call.member.component + " on " + call.path);
    engine::Json answer = call.method->invoke(*c, values);
    // The result is written after a completed call; on the failing paths above it keeps its old
    // value.
    if (result) *result = std::move(answer);
    return Outcome::pass();
}

} // namespace scenario::detail
