// Feeding the input layer: keys, axes and pointer drags.
#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"

namespace scenario::detail {

namespace {

constexpr double kScreenLimit = 1e6;

} // namespace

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

    // One movement per frame, the begin with the first and the release in the frame after the
    // last, so "N frames" is also the number of movements the receiver sees.
    addScenarioCommand(
        "drag", "drag <path> <x0> <y0> <x1> <y1> [frames]", [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            auto coord = [&](const char* what) {
                return static_cast<float>(in.number(what, -kScreenLimit, kScreenLimit));
            };
            engine::Vector2 from{coord("<x0>"), coord("<y0>")};
            engine::Vector2 to{coord("<x1>"), coord("<y1>")};
            long frames = in.more() ? static_cast<long>(in.integer("[frames]", 1, 100000)) : 10;
            return [path, from, to, frames](Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                if (!o) return noObject(path);
                if (!engine::Input::dragReceiver(*o))
                    return Outcome::fail(
                        "nothing on " + path +
                        " takes drags (no active, enabled drag handler on it or above "
                        "it) " +
                        inactiveReason(*o));
                engine::Input::beginDrag(*o, from);
                for (long k = 1; k <= frames; ++k) {
                    float t = static_cast<float>(k) / static_cast<float>(frames);
                    engine::Input::drag(from + (to - from) * t);
                    ctx.runFrames(1);
                }
                engine::Input::endDrag(to);
                ctx.runFrames(1);
                return Outcome::pass();
            };
        });
}

} // namespace scenario::detail
