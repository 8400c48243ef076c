// The device and the pointer on the interface: screen size and orientation, network
// reachability, taps, presses and drags at screen points (the same hit-testing a finger on the
// screen gets), and where a rectangle lands on the screen.
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiRaycast.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"

#include <cmath>
#include <cstdio>

namespace scenario::detail {

namespace {

using engine::Application;
using engine::NetworkReachability;
using engine::ScreenOrientation;
using engine::Vector2;

// Bounds on every coordinate read by point. Negative values are let through, so points off the
// screen can be tried. Near a million a float still has steps of 1/16, finer than the half-pixel
// tolerance below.
constexpr double kScreenLimit = 1e6;
// Applied to position and size separately, and inclusive: 100.5 matches 100, 100.6 does not.
constexpr float kPixelTolerance = 0.5f;

Vector2 point(ArgReader& in, const char* x, const char* y) {
    // Two statements rather than one call with two reads, because the order in which function
    // arguments are evaluated is unspecified and x must be taken from the line before y.
    auto a = static_cast<float>(in.number(x, -kScreenLimit, kScreenLimit));
    auto b = static_cast<float>(in.number(y, -kScreenLimit, kScreenLimit));
    return {a, b};
}

std::string pixels(float v) {
    char buf[32];
    // Six significant digits without trailing zeros: 1080 prints as 1080, and 12345.67 as 12345.7.
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string describe(const engine::Rect& r) {
    // Uses the order x, y, width, height, the same as the arguments of expect rect, so the found
    // rectangle in a failure can be set against the line directly.
    return pixels(r.min.x) + " " + pixels(r.min.y) + " " + pixels(r.size.x) + " " +
           pixels(r.size.y);
}

// The reverse of reachabilityFrom; the words in the two must stay the same so that messages use
// what a scenario can write.
const char* reachabilityName(NetworkReachability r) {
    switch (r) {
    case NetworkReachability::NotReachable:
        return "none";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
        return "carrier";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
        return "lan";
    }
    // Reached for a value outside the three enumerators, so that the function still returns a
    // string.
    return "?";
}

NetworkReachability reachabilityFrom(ArgReader& in) {
    // The list of choices is the gate: after none and carrier, lan is the one left, so the final
    // return needs no test.
    std::string r = in.choice("<none|carrier|lan>", {"none", "carrier", "lan"});
    if (r == "none") return NetworkReachability::NotReachable;
    if (r == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

/// Whether a `pointer down` is being held, per runtime (a new runtime starts with it up).
struct PointerHeld {
    // Set by pointer down, cleared by pointer up and consulted by pointer move. The press, release
    // and drag commands that take a point do not touch it.
    bool down = false;
};

/// The path of a touched object, for messages.
std::string pathOf(const engine::GameObject* o) {
    if (!o) return "nothing";
    // Built from the object upwards, putting each parent's name in front: Play, then Canvas/Play.
    // A null object gives the same word that expect touched accepts for an empty spot.
    std::string path = o->name();
    for (const engine::Transform* t = o->transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

} // namespace

void registerScreenCommands() {
    addScenarioCommand("screen", "screen <width> <height>", [](ArgReader& in) -> Action {
        // The upper bound keeps the value well inside an int, so the cast loses nothing, and the
        // lower bound rules out a zero or negative size.
        auto w = static_cast<int>(in.integer("<width>", 1, 100000));
        auto h = static_cast<int>(in.integer("<height>", 1, 100000));
        return [w, h](Context&) {
            Application::setScreenSize(w, h);
            return Outcome::pass();
        };
    });

    addScenarioCommand(
        "orientation",
        "orientation <portrait|portraitupsidedown|landscape|landscaperight|autorotation>",
        [](ArgReader& in) -> Action {
            std::string o =
                in.choice("<orientation>", {"portrait", "portraitupsidedown", "landscape",
                                            "landscapeleft", "landscaperight", "autorotation"});
            // Both landscape and landscapeleft have no test of their own and end in the last
            // branch, LandscapeLeft. A new word added to the choices would end there too unless it
            // gets its own case.
            ScreenOrientation value = o == "portrait" ? ScreenOrientation::Portrait
                                      : o == "portraitupsidedown"
                                          ? ScreenOrientation::PortraitUpsideDown
                                      : o == "landscaperight" ? ScreenOrientation::LandscapeRight
                                      : o == "autorotation"   ? ScreenOrientation::AutoRotation
                                                              : ScreenOrientation::LandscapeLeft;
            return [value](Context&) {
                Application::setOrientation(value);
                return Outcome::pass();
            };
        });

    addScenarioCommand("reachability", "reachability <none|carrier|lan>",
                       [](ArgReader& in) -> Action {
                           NetworkReachability r = reachabilityFrom(in);
                           return [r](Context&) {
                               Application::setInternetReachability(r);
                               return Outcome::pass();
                           };
                       });

    // Taps act at once, as `click` does; what they reach is decided by hit-testing now.
    addScenarioCommand("click at", "click at <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context&) {
            // Taken before the tap, since the tap's handlers may change what lies under the point.
            // It serves just the trace message.
            engine::GameObject* touched = engine::raycastUi(p);
            // A tap that clicks nothing is logged and the line still passes; a scenario that must
            // know what is there can use expect touched.
            if (!engine::UiPointer::tap(p))
                engine::Log::trace("scenario: the tap at " + pixels(p.x) + " " + pixels(p.y) +
                                   " clicked nothing (it touched " + pathOf(touched) + ")");
            return Outcome::pass();
        };
    });
    addScenarioCommand("press at", "press at <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context&) {
            // Leaves the held flag alone, so a pointer move after this does not drag, and a
            // pointer up does nothing; release at is its counterpart.
            engine::UiPointer::press(p);
            return Outcome::pass();
        };
    });
    addScenarioCommand("release at", "release at <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context&) {
            engine::UiPointer::release(p);
            return Outcome::pass();
        };
    });

    // The pointer one event at a time, exactly as the window feeds a mouse button or a finger
    // (and as a recorded session writes them): down presses and begins a drag on what is
    // touched, moves drag while it is down, and up ends the drag and releases, clicking what
    // was touched at both ends.
    addScenarioCommand("pointer down", "pointer down <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context& ctx) {
            engine::UiPointer::beginDrag(p);
            // Remembered in the context because the move and the release are separate scenario
            // lines, which share no variables with this one.
            ctx.state<PointerHeld>().down = true;
            return Outcome::pass();
        };
    });
    addScenarioCommand("pointer move", "pointer move <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context& ctx) {
            // The position is updated whether or not the pointer is held; the drag is added only
            // while it is down.
            engine::Input::movePointer(p);
            if (ctx.state<PointerHeld>().down) engine::Input::drag(p);
            return Outcome::pass();
        };
    });
    addScenarioCommand("pointer up", "pointer up <x> <y>", [](ArgReader& in) -> Action {
        Vector2 p = point(in, "<x>", "<y>");
        return [p](Context& ctx) {
            // An up without a preceding down passes and has no effect, so no stray drag end or
            // release reaches the interface.
            if (!ctx.state<PointerHeld>().down) return Outcome::pass();
            ctx.state<PointerHeld>().down = false;
            // The drag is ended before the release, in the same order as in drag at.
            engine::Input::endDrag(p);
            engine::UiPointer::release(p);
            return Outcome::pass();
        };
    });

    // Paced as `drag <path>`: one movement a frame, released in the frame after the last.
    addScenarioCommand(
        "drag at", "drag at <x0> <y0> <x1> <y1> [frames]", [](ArgReader& in) -> Action {
            Vector2 from = point(in, "<x0>", "<y0>");
            Vector2 to = point(in, "<x1>", "<y1>");
            // Ten frames when none are given. The minimum of 1 also keeps the division below from
            // dividing by zero.
            long frames = in.more() ? static_cast<long>(in.integer("[frames]", 1, 100000)) : 10;
            return [from, to, frames](Context& ctx) {
                engine::UiPointer::beginDrag(from);
                // Counts from 1 to frames inclusive, so the first step already moves and the last
                // reaches the end point: from 0 to 100 in 4 frames gives 25, 50, 75 and 100.
                for (long k = 1; k <= frames; ++k) {
                    float t = static_cast<float>(k) / static_cast<float>(frames);
                    engine::Input::drag(from + (to - from) * t);
                    // One frame after each movement lets the scene respond to it before the next;
                    // without this all the steps would fall in the same frame.
                    ctx.runFrames(1);
                }
                engine::Input::endDrag(to);
                engine::UiPointer::release(to, false);
                // Gives the scene a frame to react to the release before the next scenario line
                // runs.
                ctx.runFrames(1);
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect rect", "expect rect <path> <x> <y> <width> <height>", [](ArgReader& in) -> Action {
            std::string path = in.path("<path>");
            Vector2 at = point(in, "<x>", "<y>");
            // Width and height go through the same reader as a position, so they share its range
            // and are not required to be positive.
            Vector2 size = point(in, "<width>", "<height>");
            return [path, at, size](Context& ctx) {
                engine::GameObject* o = ctx.object(path);
                if (!o) return noObject(path);
                auto p = engine::placeElement(*o);
                engine::Rect want{at, size};
                // Must come before the rectangle is asked for, as there is no placement to ask
                // when the element has no canvas above it.
                if (!p)
                    return Outcome::expected(path + " at " + describe(want), "no canvas above it");
                // Asked for when the line runs, so it reflects the layout of that moment.
                engine::Rect got = p->screenRect();
                bool near = std::abs(got.min.x - at.x) <= kPixelTolerance &&
                            std::abs(got.min.y - at.y) <= kPixelTolerance &&
                            std::abs(got.size.x - size.x) <= kPixelTolerance &&
                            std::abs(got.size.y - size.y) <= kPixelTolerance;
                if (!near) return Outcome::expected(path + " at " + describe(want), describe(got));
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect screen", "expect screen <width> <height>", [](ArgReader& in) -> Action {
            auto w = static_cast<int>(in.integer("<width>", 1, 100000));
            auto h = static_cast<int>(in.integer("<height>", 1, 100000));
            return [w, h](Context&) {
                // Whole pixels, compared exactly, without the tolerance that rectangles get.
                int gw = Application::screenWidth(), gh = Application::screenHeight();
                if (gw != w || gh != h)
                    return Outcome::expected("a screen of " + std::to_string(w) + "x" +
                                                 std::to_string(h),
                                             std::to_string(gw) + "x" + std::to_string(gh));
                return Outcome::pass();
            };
        });

    addScenarioCommand(
        "expect framerate", "expect framerate <frames per second | default>",
        [](ArgReader& in) -> Action {
            // Stands for the default rate. It cannot collide with a number from the line, since
            // those start at 1.
            int want = -1;
            // Peeking decides the form without consuming anything; the word is then taken from the
            // line, or the number is read in its place.
            if (in.peekPlain() == "default")
                in.word("default");
            else
                want = static_cast<int>(in.integer("<frames per second>", 1, 1000));
            return [want](Context&) {
                int got = Application::targetFrameRate();
                auto name = [](int fps) {
                    // Any negative rate is printed as the default, so the message does not show a
                    // bare -1.
                    return fps < 0 ? std::string("the default") : std::to_string(fps);
                };
                if (got != want)
                    return Outcome::expected("target frame rate " + name(want), name(got));
                return Outcome::pass();
            };
        });
    addScenarioCommand("expect reachability", "expect reachability <none|carrier|lan>",
                       [](ArgReader& in) -> Action {
                           NetworkReachability r = reachabilityFrom(in);
                           return [r](Context&) {
                               NetworkReachability got = Application::internetReachability();
                               // Exact match: carrier and lan both mean a connection, yet one does
                               // not stand in for the other.
                               if (got != r)
                                   return Outcome::expected(std::string("reachability ") +
                                                                reachabilityName(r),
                                                            reachabilityName(got));
                               return Outcome::pass();
                           };
                       });

    addScenarioCommand(
        "expect touched", "expect touched <x> <y> <path|nothing>", [](ArgReader& in) -> Action {
            Vector2 p = point(in, "<x>", "<y>");
            std::string want = in.word("<path|nothing>");
            return [p, want](Context& ctx) {
                engine::GameObject* got = engine::raycastUi(p);
                // The word nothing becomes null, which is also what the hit test gives for an
                // empty spot, so one pointer comparison serves both cases. An object at the top
                // level called nothing cannot be named here.
                engine::GameObject* wanted = want == "nothing" ? nullptr : ctx.object(want);
                // Without this a mistyped path would also be null and would pass wherever the
                // point touches nothing.
                if (want != "nothing" && !wanted) return noObject(want);
                // Compares identity, not names: touching a child of the wanted object is a
                // failure, and the message gives the child's full path.
                if (got != wanted)
                    return Outcome::expected("the point " + pixels(p.x) + " " + pixels(p.y) +
                                                 " to touch " + want,
                                             pathOf(got));
                return Outcome::pass();
            };
        });
}

} // namespace scenario::detail
