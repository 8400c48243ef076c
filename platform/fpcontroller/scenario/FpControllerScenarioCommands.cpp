/*
 * Teaches the scenario runner to drive the player through the input axes and to check where an
 * object stands. Each command is a parser that reads its arguments and returns an action to be run
 * later with a context. The two input commands share one pattern: set the axes, let the simulation
 * run, then set the axes back to zero, so that no input leaks into the next command.
 */
#include "platform/fpcontroller/scenario/FpControllerScenarioCommands.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "scenario/Commands.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

/// Reads the keyword `word` between arguments, refusing the line without it.
void keyword(scenario::ArgReader& in, const char* word) {
    // Peeking first lets the message name the word that was expected.
    if (in.peekPlain() != word) in.fail(std::string("expected '") + word + "'");
    in.word(word);
}

} // namespace

void registerFpControllerScenarioCommands() {
    // The axes are what the stick and the keys feed, so this walks as a person would.
    scenario::addScenarioCommand("move", "move <x> <y> for <seconds>",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     // The limits are those of a fully pushed axis, so a script
                                     // cannot ask for more than full deflection.
                                     auto x = static_cast<float>(in.number("<x>", -1, 1));
                                     auto y = static_cast<float>(in.number("<y>", -1, 1));
                                     keyword(in, "for");
                                     double seconds = in.number("<seconds>", 0, 3600);
                                     // Captured by value, because the parser's locals are gone by
                                     // the time the action runs.
                                     return [x, y, seconds](scenario::Context& ctx) {
                                         engine::Input::setAxis("Horizontal", x);
                                         engine::Input::setAxis("Vertical", y);
                                         // Both axes stay at their values for this whole run;
                                         // without the reset after it the player would walk on
                                         // during later commands.
                                         ctx.runSeconds(seconds);
                                         engine::Input::setAxis("Horizontal", 0);
                                         engine::Input::setAxis("Vertical", 0);
                                         return scenario::Outcome::pass();
                                     };
                                 });
    scenario::addScenarioCommand("look", "look <dx> <dy>",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     auto dx = static_cast<float>(in.number("<dx>", -1e6, 1e6));
                                     auto dy = static_cast<float>(in.number("<dy>", -1e6, 1e6));
                                     return [dx, dy](scenario::Context& ctx) {
                                         engine::Input::setAxis("Mouse X", dx);
                                         engine::Input::setAxis("Mouse Y", dy);
                                         // One frame exactly: the axes hold a pointer delta, and a
                                         // second frame with them still set would apply the same
                                         // turn again.
                                         ctx.runFrames(1);
                                         engine::Input::setAxis("Mouse X", 0);
                                         engine::Input::setAxis("Mouse Y", 0);
                                         return scenario::Outcome::pass();
                                     };
                                 });
    scenario::addScenarioCommand(
        "expect position", "expect position <path> <x> <y> <z> within <tolerance>",
        [](scenario::ArgReader& in) -> scenario::Action {
            std::string path = in.path("<path>");
            auto x = static_cast<float>(in.number("<x>"));
            auto y = static_cast<float>(in.number("<y>"));
            auto z = static_cast<float>(in.number("<z>"));
            keyword(in, "within");
            // Zero is the lowest tolerance accepted and demands an exact match.
            double tolerance = in.number("<tolerance>", 0);
            return [path, x, y, z, tolerance](scenario::Context& ctx) {
                // The path is resolved when the action runs, not when the line is parsed, so an
                // object made by an earlier command can be found.
                engine::GameObject* o = ctx.object(path);
                if (!o) return scenario::Outcome::fail("no object at " + path);
                engine::Vector3 p = o->transform().position();
                // Straight-line distance over all three axes: an object off by 0.3 in x and 0.4 in
                // z is about 0.5 away, which passes within 0.6 and fails within 0.4.
                double d = std::sqrt(double(p.x - x) * (p.x - x) + double(p.y - y) * (p.y - y) +
                                     double(p.z - z) * (p.z - z));
                // A NaN position makes this comparison false and so ends in the failure report.
                if (d <= tolerance) return scenario::Outcome::pass();
                std::ostringstream want, found;
                want << "(" << x << ", " << y << ", " << z << ") within " << tolerance;
                found << "(" << p.x << ", " << p.y << ", " << p.z << "), " << d << " away";
                return scenario::Outcome::expected(want.str(), found.str());
            };
        });
}
