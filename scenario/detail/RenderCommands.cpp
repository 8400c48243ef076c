// Animators and rendering data in scenarios: set an animator's parameter; expect a parameter,
// the animator's state, a renderer's material, a texture property's texture and its offset.
#include "engine/animation/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"

#include <cmath>
#include <cstdio>

namespace scenario::detail {

namespace {

// Absolute, not relative to the size of the value. Some slack is needed because parameters come
// back as float while the scenario's number is a double: 0.1 stored as float is no longer equal to
// 0.1.
constexpr double kTolerance = 1e-4;

std::string number(double v) {
    char buf[64];
    // %g drops trailing zeros and keeps six significant digits, so a float 0.1 prints as 0.1 in a
    // message, and 1234567 as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

/// The object's first renderer (mesh or skinned), or a failed outcome naming what is missing.
engine::Renderer* rendererOn(Context& ctx, const std::string& path, const std::string& what,
                             Outcome& failed) {
    // The outcome is written just when null is returned. Callers therefore test the pointer, not
    // the outcome, and return the outcome when the pointer is null.
    engine::GameObject* o = ctx.object(path);
    if (!o) {
        failed = Outcome::expected(what, "no object there");
        return nullptr;
    }
    auto* r = o->getComponent<engine::Renderer>();
    if (!r) failed = Outcome::expected(what, "no renderer on it");
    return r;
}

} // namespace

// Every command here is built in two stages. The outer lambda reads the arguments, in the order of
// the usage text, and can refuse the line. The lambda it returns does the work later, with the
// context. It captures by value because the reader's locals are gone by the time it runs.
void registerRenderCommands() {
    addScenarioCommand(
        "animator set", "animator set <path> <parameter> <true|false|number>",
        [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            std::string name = in.word("<parameter>");
            engine::Json value = in.json("<true|false|number>");
            // The JSON reader can also yield strings, arrays, objects or null, so the kind is
            // narrowed here, while the line can still be refused.
            if (!value.is_boolean() && !value.is_number())
                in.fail("<true|false|number> must be true, false or a number, found " +
                        value.dump());
            return [path, name, value](Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                // Object, Animator and parameter are checked when the line runs, since they depend
                // on the scene at that moment. Each failure has its own message.
                if (!o) return noObject(path);
                auto* a = o->getComponent<engine::Animator>();
                if (!a) return Outcome::fail("no Animator on " + path);
                float old = 0;
                // Called to learn whether the parameter exists; the value it reads is not used.
                // Without this check an unknown name would match nothing in the loop below and the
                // line would pass.
                if (!a->parameterValue(name, old))
                    return Outcome::fail("the Animator on " + path + " has no parameter " + name);
                // By the declared type: the animator's own setters log what does not fit.
                for (auto& p : a->controller().parameters) {
                    if (p.name != name) continue;
                    // Brings both spellings to one number, so either can be given for any
                    // parameter type: true sets a Float to 1, and 0 sets a Bool to false.
                    auto v =
                        value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
                    switch (p.type) {
                    case engine::ParameterType::Bool:
                        a->setBool(name, v != 0);
                        break;
                    case engine::ParameterType::Trigger:
                        // A trigger has no value to store, so non-zero or true raises it, and zero
                        // or false clears it.
                        if (v != 0)
                            a->setTrigger(name);
                        else
                            a->resetTrigger(name);
                        break;
                    case engine::ParameterType::Float:
                        a->setFloat(name, static_cast<float>(v));
                        break;
                    case engine::ParameterType::Int:
                        // The cast drops the fraction towards zero: 2.9 sets 2 and -2.9 sets -2.
                        a->setInteger(name, static_cast<int>(v));
                        break;
                    }
                }
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect animator", "expect animator <path> <parameter> <true|false|number>",
        [](ArgReader& in) -> Action {
            // Reads the same three arguments as animator set, with the same limits on the value,
            // so a line that sets a parameter can be turned into one that checks it.
            std::string path = in.path("<path>");
            std::string name = in.word("<parameter>");
            engine::Json want = in.json("<true|false|number>");
            if (!want.is_boolean() && !want.is_number())
                in.fail("<true|false|number> must be true, false or a number, found " +
                        want.dump());
            return [path, name, want](Context& ctx) {
                // Built before the checks because each of them reports against the same
                // expectation, differing just in what was found.
                std::string what =
                    "the animator parameter " + name + " = " + want.dump() + " on " + path;
                engine::GameObject* o = ctx.object(path);
                if (!o) return Outcome::expected(what, "no object there");
                auto* a = o->getComponent<engine::Animator>();
                if (!a) return Outcome::expected(what, "no Animator on it");
                float v = 0;
                if (!a->parameterValue(name, v))
                    return Outcome::expected(what, "no parameter of that name");
                // Parameters are read back as a float whatever their declared type, so a wanted
                // boolean becomes 1 or 0 first. Wanting true therefore needs a value of 1, and an
                // Int parameter at 2 does not satisfy it.
                double w = want.is_boolean() ? (want.get<bool>() ? 1.0 : 0.0) : want.get<double>();
                // The difference must exceed the tolerance to fail: 0.50005 passes for 0.5, while
                // 0.501 does not.
                if (std::fabs(v - w) > kTolerance)
                    return Outcome::expected(what, want.is_boolean() ? (v != 0 ? "true" : "false")
                                                                     : number(v));
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect animator-state", "expect animator-state <path> \"<state>\"",
        [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            std::string want = in.word("\"<state>\"");
            return [path, want](Context& ctx) {
                std::string what = "the animator state " + quote(want) + " on " + path;
                engine::GameObject* o = ctx.object(path);
                if (!o) return Outcome::expected(what, "no object there");
                auto* a = o->getComponent<engine::Animator>();
                if (!a) return Outcome::expected(what, "no Animator on it");
                // Looks at the state at this instant and does not wait for a transition, so any
                // frames the animator needs must have run in earlier lines.
                std::string found = a->currentStateName();
                if (found != want)
                    return Outcome::expected(what, found.empty() ? "no state" : quote(found));
                return Outcome::pass();
            };
        });

    addScenarioCommand("expect material", "expect material <path> \"<material name>\"",
                       [](ArgReader& in) -> Action {
                           std::string path = in.path("<path>");
                           std::string want = in.word("\"<material name>\"");
                           return [path, want](Context& ctx) {
                               std::string what = "the material " + quote(want) + " on " + path;
                               // A placeholder to have something to pass in; rendererOn replaces
                               // it before returning null.
                               Outcome failed = Outcome::pass();
                               engine::Renderer* r = rendererOn(ctx, path, what, failed);
                               if (!r) return failed;
                               // Read without touching: reading here must not make the renderer's
                               // own copy.
                               auto m = r->sharedMaterial();
                               if (!m) return Outcome::expected(what, "no material");
                               // The whole name must match, including case, and the name found is
                               // quoted so that stray spaces show in the message.
                               if (m->name != want) return Outcome::expected(what, quote(m->name));
                               return Outcome::pass();
                           };
                       });

    addScenarioCommand(
        "expect texture",
        "expect texture <path> <property> \"<texture name|none>\" [<material index>]",
        [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            std::string property = in.word("<property>");
            std::string want = in.word("\"<texture name|none>\"");
            // The index is optional and falls back to 0, the first material. The bounds 0 to 63
            // are checked while reading; whether the renderer has that many materials can be told
            // only when the line runs.
            auto index =
                in.more() ? static_cast<std::size_t>(in.integer("<material index>", 0, 63)) : 0;
            return [path, property, want, index](Context& ctx) {
                std::string what = "the texture " + quote(want) + " in " + property +
                                   " of material " + std::to_string(index) + " on " + path;
                Outcome failed = Outcome::pass();
                engine::Renderer* r = rendererOn(ctx, path, what, failed);
                if (!r) return failed;
                // Read without touching, as the material the renderer shares.
                const auto& list = r->sharedMaterials();
                // The bound is tested first, because indexing past the end of the list is
                // undefined. A slot that exists but holds no material gives the same answer as one
                // past the end: with two materials, index 2 is reported as no material there.
                if (index >= list.size() || !list[index])
                    return Outcome::expected(what, "no material there");
                auto t = list[index]->texture(property);
                // A property without a texture is given the name none, which lets one string
                // comparison cover both the wanted-texture and wanted-none cases. In the message a
                // real texture name is quoted, and a missing texture shows as a bare none.
                std::string found = t ? t->name : "none";
                if (found != want) return Outcome::expected(what, t ? quote(found) : found);
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect texture-offset", "expect texture-offset <path> <property> <x> <y>",
        [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            std::string property = in.word("<property>");
            // The two declarators are evaluated left to right, so x is taken from the line before
            // y.
            double x = in.number("<x>"), y = in.number("<y>");
            return [path, property, x, y](Context& ctx) {
                std::string what = "the offset (" + number(x) + ", " + number(y) + ") of " +
                                   property + " on " + path;
                Outcome failed = Outcome::pass();
                engine::Renderer* r = rendererOn(ctx, path, what, failed);
                if (!r) return failed;
                // Works on the shared material, like the checks above, so that looking at the
                // offset does not give the renderer its own copy.
                auto m = r->sharedMaterial();
                if (!m) return Outcome::expected(what, "no material");
                engine::Vector2 o = m->textureOffset(property);
                // Each axis is compared on its own, and one being off is enough to fail. The
                // scenario's numbers stay double here and the tolerance absorbs the float rounding
                // of the stored offset.
                if (std::fabs(o.x - x) > kTolerance || std::fabs(o.y - y) > kTolerance)
                    return Outcome::expected(what, "(" + number(o.x) + ", " + number(o.y) + ")");
                return Outcome::pass();
            };
        });

    addScenarioCommand("expect texture", "expect texture <path> <property> \"<texture name>\"|none",
                       [](ArgReader& in) -> Action {
                           std::string path = in.path("<path>");
                           std::string property = in.word("<property>");
                           // Takes the raw word with its quoting, which the text alone would not
                           // reveal.
                           ArgReader::Word w = in.next("\"<texture name>\"|none");
                           // A bare none is no texture; a texture named "none" is written in
                           // quotes.
                           bool none = !w.quoted && w.text == "none";
                           // Kept even for a bare none, where the action does not use it.
                           std::string want = w.text;
                           return [path, property, want, none](Context& ctx) {
                               std::string what = (none ? std::string("no texture")
                                                        : "the texture " + quote(want)) +
                                                  " in " + property + " on " + path;
                               Outcome failed = Outcome::pass();
                               engine::Renderer* r = rendererOn(ctx, path, what, failed);
                               if (!r) return failed;
                               auto m = r->sharedMaterial();
                               if (!m) return Outcome::expected(what, "no material");
                               auto t = m->texture(property);
                               // Handled first because the lines below need a texture to compare.
                               // Here success means a null texture, and one that is present fails
                               // with its name.
                               if (none)
                                   return t ? Outcome::expected(what, quote(t->name))
                                            : Outcome::pass();
                               if (!t) return Outcome::expected(what, "no texture");
                               if (t->name != want) return Outcome::expected(what, quote(t->name));
                               return Outcome::pass();
                           };
                       });
}

} // namespace scenario::detail
