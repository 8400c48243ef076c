// Feeding the input layer: keys, axes and pointer drags.
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/ui/UiLayout.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"

namespace scenario::detail {

namespace {

// The bound for screen coordinates and distances, in both directions. Floats hold whole numbers
// exactly up to 16777216, so values within it keep their whole pixels when narrowed.
constexpr double kScreenLimit = 1e6;

// One movement per frame, the begin with the first and the release in the frame after the
// last, so "N frames" is also the number of movements the receiver sees.
Outcome dragObject(Context& ctx, const std::string& path, engine::GameObject& o,
                   engine::Vector2 from, engine::Vector2 to, long frames) {
    // Checked before the drag begins, so a drag that nobody would receive fails the line instead
    // of passing without effect.
    if (!engine::Input::dragReceiver(o))
        return Outcome::fail("nothing on " + path +
                             " takes drags (no active, enabled drag handler on it or above it) " +
                             inactiveReason(o));
    // The object is needed only up to here. The frames below run game code that might destroy it,
    // so the loop must not use o.
    engine::Input::beginDrag(o, from);
    // Counts from 1, so the first movement already leaves the start and the last lands on the
    // target. From x 0 to 100 in 10 frames the moves go to 10, 20 and so on up to 100, where t is
    // exactly 1.
    for (long k = 1; k <= frames; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(frames);
        engine::Input::drag(from + (to - from) * t);
        ctx.runFrames(1);
    }
    // The release gets a frame of its own, so a drag of 10 frames advances the clock by 11.
    engine::Input::endDrag(to);
    ctx.runFrames(1);
    return Outcome::pass();
}

// Where the player sees an element's middle: the centre of its rectangle on the screen.
bool screenCentre(const engine::GameObject& o, engine::Vector2& centre) {
    // Without a placement the function returns false and leaves centre untouched; callers must not
    // use it then.
    auto p = engine::placeElement(o);
    if (!p) return false;
    centre = p->screenRect().center();
    return true;
}

} // namespace

// Keys and axes only change the input state and run no frame, so per-frame code reacts when a
// later line advances the clock. The two drag commands run frames themselves.
void registerInputCommands() {
    addScenarioCommand("key down", "key down <name>", [](ArgReader& in) -> Action {
        std::string key = in.word("<name>");
        return [key](Context&) {
            engine::Input::pressKey(key);
            return Outcome::pass();
        };
    });
    addScenarioCommand("key up", "key up <name>", [](ArgReader& in) -> Action {
        std::string key = in.word("<name>");
        return [key](Context&) {
            engine::Input::releaseKey(key);
            return Outcome::pass();
        };
    });
    addScenarioCommand("axis", "axis <name> <value>", [](ArgReader& in) -> Action {
        std::string axis = in.word("<name>");
        auto value = static_cast<float>(in.number("<value>", -1e6, 1e6));
        return [axis, value](Context&) {
            engine::Input::setAxis(axis, value);
            return Outcome::pass();
        };
    });

    addScenarioCommand(
        "drag", "drag <path> <x0> <y0> <x1> <y1> [frames]", [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            auto coord = [&](const char* what) {
                return static_cast<float>(in.number(what, -kScreenLimit, kScreenLimit));
            };
            // Braces guarantee evaluation from left to right, so x is read from the line before y.
            // As ordinary function arguments the order would be open.
            engine::Vector2 from{coord("<x0>"), coord("<y0>")};
            engine::Vector2 to{coord("<x1>"), coord("<y1>")};
            // The frame count is optional and is 10 when the line ends here. At least 1 is
            // required, because the drag divides by it.
            long frames = in.more() ? static_cast<long>(in.integer("[frames]", 1, 100000)) : 10;
            return [path, from, to, frames](Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                if (!o) return noObject(path);
                return dragObject(ctx, path, *o, from, to, frames);
            };
        });

    // The same finger drag, from the element's middle to another element's middle or by a
    // distance, so a file need not work out where the layout put things.
    addScenarioCommand(
        "pointer drag", "pointer drag <path> (to <target path> | by <dx> <dy>) [frames]",
        [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            std::string how = in.choice("<to|by>", {"to", "by"});
            // Stays empty for "by"; the action uses this to tell the two forms apart.
            std::string target;
            engine::Vector2 delta;
            if (how == "to") {
                target = in.path("<target path>");
            } else {
                delta.x = static_cast<float>(in.number("<dx>", -kScreenLimit, kScreenLimit));
                delta.y = static_cast<float>(in.number("<dy>", -kScreenLimit, kScreenLimit));
            }
            long frames = in.more() ? static_cast<long>(in.integer("[frames]", 1, 100000)) : 10;
            return [path, target, delta, frames](Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                if (!o) return noObject(path);
                // Both middles are worked out when the step runs, because the layout may have
                // changed since the script was read.
                engine::Vector2 from;
                if (!screenCentre(*o, from))
                    return Outcome::fail(path + " is under no canvas, so it has no place on the "
                                                "screen to drag from");
                // Final for "by". For "to" it is overwritten below with the middle of the target:
                // a start at (50, 50) by 30 0 ends at (80, 50).
                engine::Vector2 to = from + delta;
                if (!target.empty()) {
                    engine::GameObject* t = ctx.object(target);
                    if (!t) return noObject(target);
                    if (!screenCentre(*t, to))
                        return Outcome::fail(target + " is under no canvas, so it has no place "
                                                      "on the screen to drag to");
                }
                return dragObject(ctx, path, *o, from, to, frames);
            };
        });
}

} // namespace scenario::detail
