/*
 * Drives a first-person player and view through the input axes and checks where they end up. Each
 * command line is read into values first, and the action made from them does its work later, on
 * the running game. Walking and aiming share one pattern: test for success, feed one frame's
 * input, run that frame, and test again until the time is up. The path following and the turn
 * sizes come from helpers, while the time limits and the failure texts are decided here. Axes set
 * directly by an action are put back to 0 before it ends, so that its input does not carry over
 * into the next command.
 */
#include "scenario/fpcontroller/FpControllerScenarioCommands.h"

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "scenario/Commands.h"
#include "scenario/fpcontroller/Aiming.h"
#include "scenario/fpcontroller/PathWalker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

/// Reads the keyword `word` between arguments, refusing the line without it.
void keyword(scenario::ArgReader& in, const char* word) {
    // The word is looked at before it is consumed, so a wrong one is reported by naming the
    // keyword that belongs there.
    if (in.peekPlain() != word) in.fail(std::string("expected '") + word + "'");
    in.word(word);
}

// Uses the stream's default of six significant digits, so the result is meant for messages and not
// for comparing positions.
std::string place(engine::Vector3 p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

/// Walks the player to the object at `path` by stick input along the navigation mesh, one
/// frame at a time, until it is near enough or the time is up.
scenario::Outcome walkTo(scenario::Context& ctx, const std::string& path, float tolerance,
                         double seconds) {
    // Held as a Ref because frames run during the walk and the object may be destroyed in one of
    // them. The loop tests it again before each use.
    engine::Ref<engine::GameObject> target(ctx.object(path));
    if (!target) return scenario::Outcome::fail("walk to " + path + ": no object at " + path);
    auto* player = ctx.runtime().findObjectOfType<platform::FirstPersonPlayer>();
    if (!player)
        return scenario::Outcome::fail("walk to " + path +
                                       ": no first-person player in the loaded scenes");
    scenario::PathWalker bot(ctx.runtime(), *player);
    // Rounds up, so 1 s at a step of 0.3 gives 4 frames. The small subtraction absorbs division
    // noise: a quotient of 60.0000000001 stays 60 frames instead of becoming 61. Zero seconds
    // gives a limit of 0, which means one arrival test and no frame.
    const long limit = static_cast<long>(std::ceil(seconds / ctx.step() - 1e-9));
    // Steers once more than it runs frames, so the position reached by the last frame is still
    // tested. With a limit of 3 there are four calls to steer() and three frames.
    for (long frame = 0;; ++frame) {
        if (!target) return scenario::Outcome::fail("walk to " + path + ": " + path + " is gone");
        // The target's position is read anew each time, so a moving object is followed.
        switch (bot.steer(target->transform().position(), tolerance, ctx.step())) {
        case scenario::PathWalker::Step::Arrived:
            return scenario::Outcome::pass();
        case scenario::PathWalker::Step::Lost:
            return scenario::Outcome::fail("walk to " + path + ": no way there; " + bot.why());
        case scenario::PathWalker::Step::Walking:
            break;
        }
        if (frame == limit) break;
        ctx.runFrames(1);
    }
    // Time ran out while the walker was still reporting Walking, so its input is let go before the
    // failure is put together.
    bot.release();
    std::ostringstream why;
    why << "walk to " << path << ": not within " << tolerance << " of " << path << " after "
        << seconds << " s; the player stopped " << bot.distance() << " away at "
        << place(player->transform().position());
    // Tells an unreachable target from a walk that was merely too short: with a gap of 2.5 and a
    // tolerance of 1, more seconds would not help.
    if (bot.meshGap() > tolerance)
        why << " (the navigation mesh comes no nearer to it than " << bot.meshGap() << ")";
    if (!player->acceptsInput()) why << " (the player's controls are off)";
    return scenario::Outcome::fail(why.str());
}

using scenario::aimHit;
using scenario::aimingCamera;

// The same test as scenario::aimsAt, but on a hit that was already found. That lets `expect aim
// hit` apply its own reach and report the very hit it judged. A null hit never matches.
bool isOrIsBelow(const engine::GameObject* hit, const engine::GameObject& target) {
    return hit && (hit == &target || hit->transform().isChildOf(target.transform()));
}

// The distance is ignored when there is no hit, so callers may pass the 0 they started with.
std::string describeHit(const engine::GameObject* hit, float distance) {
    if (!hit) return "nothing";
    std::ostringstream out;
    out << hit->path() << " at " << distance;
    return out.str();
}

// Tests the aim before each turn, so a view that is already on the target passes without running a
// frame. The extra round at the end tests the result of the last turn.
scenario::Outcome aimAt(scenario::Context& ctx, const std::string& path, double seconds) {
    engine::GameObject* target = ctx.object(path);
    if (!target) return scenario::Outcome::fail("no object at " + path);
    platform::FirstPersonCamera* camera = aimingCamera(ctx.runtime());
    if (!camera) return scenario::Outcome::fail("no first-person camera to aim with");
    // turnTowards() divides by the sensitivity, so zero has to be refused before the loop.
    if (camera->lookSensitivity == 0)
        return scenario::Outcome::fail("the first-person camera's lookSensitivity is 0");
    const float inf = std::numeric_limits<float>::infinity();
    // 5 s at a step of 0.02 allows 250 turns. Even `within 0` gets one turn, unlike `walk to`,
    // where zero seconds runs no frame.
    const long frames = std::max(1L, std::lround(seconds / ctx.step()));
    for (long i = 0; i <= frames; ++i) {
        if (scenario::aimsAt(*camera, *target)) return scenario::Outcome::pass();
        if (i == frames) break;
        scenario::turnTowards(*camera, *target);
        ctx.runFrames(1);
        // turnTowards() leaves this reset to its caller. It has to follow the frame, since the
        // frame is what reads the turn.
        engine::Input::setAxis("Mouse X", 0);
        engine::Input::setAxis("Mouse Y", 0);
    }
    float distance = 0;
    // Casts once more with the unlimited reach that aimsAt() uses, so the message names what the
    // view ended on, such as an object standing in the way.
    engine::GameObject* hit = aimHit(*camera, inf, &distance);
    std::ostringstream why;
    why << "could not aim at " << path << " within " << seconds << " s: the aim ray hits "
        << describeHit(hit, distance);
    return scenario::Outcome::fail(why.str());
}

} // namespace

// The readers consume the line in the order of the usage text, keywords included, so their calls
// cannot be reordered without changing the syntax.
void registerFpControllerScenarioCommands() {
    // The axes are what the stick and the keys feed, so this walks as a person would.
    scenario::addScenarioCommand("move", "move <x> <y> for <seconds>",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     auto x = static_cast<float>(in.number("<x>", -1, 1));
                                     auto y = static_cast<float>(in.number("<y>", -1, 1));
                                     keyword(in, "for");
                                     double seconds = in.number("<seconds>", 0, 3600);
                                     return [x, y, seconds](scenario::Context& ctx) {
                                         // Both axes are held for the whole run and then released
                                         // together, so `move 0 1 for 2` leaves no stick input
                                         // behind for the following commands.
                                         engine::Input::setAxis("Horizontal", x);
                                         engine::Input::setAxis("Vertical", y);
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
                                         // The whole amount goes into a single frame. A slower
                                         // turn takes several `look` lines.
                                         ctx.runFrames(1);
                                         engine::Input::setAxis("Mouse X", 0);
                                         engine::Input::setAxis("Mouse Y", 0);
                                         return scenario::Outcome::pass();
                                     };
                                 });
    // A bot's walk: the path comes from the navigation mesh, the steps from the stick.
    scenario::addScenarioCommand("walk to", "walk to <path> within <tolerance> in <seconds>",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     std::string path = in.path("<path>");
                                     keyword(in, "within");
                                     auto tolerance =
                                         static_cast<float>(in.number("<tolerance>", 0.01, 1e6));
                                     keyword(in, "in");
                                     double seconds = in.number("<seconds>", 0, 3600);
                                     return [path, tolerance, seconds](scenario::Context& ctx) {
                                         return walkTo(ctx, path, tolerance, seconds);
                                     };
                                 });
    scenario::addScenarioCommand(
        "expect position", "expect position <path> <x> <y> <z> within <tolerance>",
        [](scenario::ArgReader& in) -> scenario::Action {
            std::string path = in.path("<path>");
            // Coordinates are narrowed to float, the type the position is compared in, so a
            // decimal such as 0.1 is rounded before the comparison.
            auto x = static_cast<float>(in.number("<x>"));
            auto y = static_cast<float>(in.number("<y>"));
            auto z = static_cast<float>(in.number("<z>"));
            keyword(in, "within");
            double tolerance = in.number("<tolerance>", 0);
            return [path, x, y, z, tolerance](scenario::Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                if (!o) return scenario::Outcome::fail("no object at " + path);
                engine::Vector3 p = o->transform().position();
                // This is the straight-line distance with height included. An object at (3, 0, 4)
                // is 5 away from (0, 0, 0), so `within 5` passes and `within 4.9` does not. A
                // tolerance of 0 is accepted and demands an exact match.
                double d = std::sqrt(double(p.x - x) * (p.x - x) + double(p.y - y) * (p.y - y) +
                                     double(p.z - z) * (p.z - z));
                if (d <= tolerance) return scenario::Outcome::pass();
                std::ostringstream want, found;
                want << "(" << x << ", " << y << ", " << z << ") within " << tolerance;
                found << "(" << p.x << ", " << p.y << ", " << p.z << "), " << d << " away";
                return scenario::Outcome::expected(want.str(), found.str());
            };
        });
    // Aiming turns the view through the pointer axes, as the look area or a mouse would.
    scenario::addScenarioCommand("aim at", "aim at <path> [within <seconds>]",
                                 [](scenario::ArgReader& in) -> scenario::Action {
                                     std::string path = in.path("<path>");
                                     // The time allowed when the line has no `within` part.
                                     double seconds = 5;
                                     if (in.more()) {
                                         keyword(in, "within");
                                         seconds = in.number("<seconds>", 0, 3600);
                                     }
                                     return [path, seconds](scenario::Context& ctx) {
                                         return aimAt(ctx, path, seconds);
                                     };
                                 });
    scenario::addScenarioCommand(
        "expect aim hit", "expect aim hit <path|nothing> [reach <distance>]",
        [](scenario::ArgReader& in) -> scenario::Action {
            // Read as a plain word because `nothing` is accepted in place of a path. That word is
            // reserved here, so an object with exactly this path cannot be named.
            std::string path = in.word("<path|nothing>");
            // Without `reach` the ray has no length limit, as with `aim at`.
            float reach = std::numeric_limits<float>::infinity();
            if (in.more()) {
                keyword(in, "reach");
                reach = static_cast<float>(in.number("<distance>", 0));
            }
            return [path, reach](scenario::Context& ctx) {
                platform::FirstPersonCamera* camera = aimingCamera(ctx.runtime());
                if (!camera) return scenario::Outcome::fail("no first-person camera to aim with");
                float distance = 0;
                // One cast serves both forms of the command. Anything beyond the reach counts as
                // no hit, so `expect aim hit nothing reach 2` passes when the nearest object on
                // the ray is 3 away.
                engine::GameObject* hit = aimHit(*camera, reach, &distance);
                if (path == "nothing") {
                    if (!hit) return scenario::Outcome::pass();
                    return scenario::Outcome::expected("aim hit nothing",
                                                       describeHit(hit, distance));
                }
                // A missing object is reported as such, so a mistyped path is not mistaken for a
                // view that points elsewhere.
                engine::GameObject* target = ctx.object(path);
                if (!target) return scenario::Outcome::fail("no object at " + path);
                // Hitting a child counts as hitting the object, since colliders often sit on
                // objects below the one that is named.
                if (isOrIsBelow(hit, *target)) return scenario::Outcome::pass();
                return scenario::Outcome::expected("aim hit " + path, describeHit(hit, distance));
            };
        });
}
