// Set-up and time: the project, the store, scene loads, frames, steps, the time scale, the wall
// clock, application notices, the random seed and restarts.
#include "engine/random/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/WallClock.h"
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"
#include "scenario/detail/Lookup.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace scenario::detail {

namespace {

// Where `time mark` was given: game time in seconds (0, the run's start, until then).
struct GameTimeMark {
    double at = 0;
};

// The limit fits a 32-bit long, so the cast in `frames` loses nothing on platforms where long is
// that narrow.
constexpr long long kMaxFrames = 100'000'000;

// Empty text does not count as a number, and neither does a signed one such as -1. The predicate
// takes unsigned char because std::isdigit is undefined for negative char values.
bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Searches from the newest entry back, so the latest error wins. Without an error in the log the
// result is empty, and load() then leaves the reason out of its message.
std::string lastError(const Context& ctx) {
    auto log = ctx.log();
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->level == engine::LogLevel::Error) return it->text;
    return "";
}

// Turns the scene into a build index, loads it, runs one frame and then judges success by which
// scene is active. A successful `load` therefore also costs the scenario one frame.
Outcome load(Context& ctx, const std::string& scene, bool byIndex) {
    engine::SceneManager& scenes = ctx.runtime().scenes();
    int count = scenes.sceneCountInBuildSettings();
    if (count == 0)
        return Outcome::fail("no scenes to load: name a project first (project <path>)");
    int index = -1;
    if (byIndex) {
        // Nine digits are at most 999999999, which fits an int, so std::stoi cannot throw for
        // range here. Longer numbers leave the index at -1 and get the same "no scene with build
        // index" answer as 7 does in a project with 3 scenes.
        if (scene.size() < 10) index = std::stoi(scene);
        if (index < 0 || index >= count)
            return Outcome::fail("no scene with build index " + scene + " (the project has " +
                                 std::to_string(count) + ")");
    } else {
        index = scenes.buildIndexOf(scene);
        if (index < 0) return Outcome::fail("no scene named " + quote(scene) + " in the project");
    }
    scenes.loadScene(index);
    ctx.runFrames(1);
    engine::Scene* active = scenes.activeScene();
    // Having no active scene and having a different one active both count as a failed load, and
    // the latest logged error is given as the reason.
    if (!active || active->buildIndex() != index) {
        std::string why = lastError(ctx);
        return Outcome::fail("scene " + quote(scene) + " did not load" +
                             (why.empty() ? "" : ": " + why));
    }
    return Outcome::pass();
}

} // namespace

// Each registered lambda works in two phases: it reads the arguments from the line, then returns
// an action that does the work when it is given a context. Actions capture the parsed values by
// copy and not the reader. They ask the context for the runtime when they run, so none of them
// holds on to a runtime between commands.
void registerSetupCommands() {
    addScenarioCommand("project", "project <path>", [](ArgReader& in) -> Action {
        std::string file = in.word("<path>");
        // The need is declared while the line is read, so it is known before the returned action
        // can run.
        in.needs().ownProject = true;
        return [file](Context& ctx) {
            auto found = ctx.findFile(file);
            if (!found)
                return Outcome::fail("no project file " + file +
                                     " in the scenario's folder or any folder above it");
            // useProject() fills this in when it refuses the file, and the text becomes the
            // message of the failed command.
            std::string error;
            if (!ctx.useProject(*found, error)) return Outcome::fail(error);
            return Outcome::pass();
        };
    });

    addScenarioCommand("store fresh", "store fresh", [](ArgReader&) -> Action {
        return [](Context& ctx) {
            ctx.runtime().prefs().deleteAll();
            return Outcome::pass();
        };
    });

    addScenarioCommand("load", "load <scene name | build index>", [](ArgReader& in) -> Action {
        ArgReader::Word w = in.next("<scene name | build index>");
        // Quoting decides between name and index: `load 3` takes build index 3, while `load "3"`
        // looks for a scene named 3.
        bool byIndex = !w.quoted && allDigits(w.text);
        std::string scene = w.text;
        return [scene, byIndex](Context& ctx) { return load(ctx, scene, byIndex); };
    });

    addScenarioCommand("frames", "frames <N>", [](ArgReader& in) -> Action {
        long frames = static_cast<long>(in.integer("<N>", 0, kMaxFrames));
        return [frames](Context& ctx) {
            ctx.runFrames(frames);
            return Outcome::pass();
        };
    });

    addScenarioCommand("seconds", "seconds <S>", [](ArgReader& in) -> Action {
        double seconds = in.number("<S>", 0, 1e6);
        return [seconds](Context& ctx) {
            ctx.runSeconds(seconds);
            return Outcome::pass();
        };
    });

    addScenarioCommand("step", "step <seconds>", [](ArgReader& in) -> Action {
        // Zero must stay out of this range, because `walk to` and `aim at` divide their seconds by
        // the context's step.
        double step = in.number("<seconds>", 1e-4, 10);
        return [step](Context& ctx) {
            ctx.setStep(step);
            return Outcome::pass();
        };
    });

    addScenarioCommand("timescale", "timescale <value>", [](ArgReader& in) -> Action {
        double scale = in.number("<value>", 0, 100);
        return [scale](Context& ctx) {
            ctx.runtime().time().timeScale = scale;
            return Outcome::pass();
        };
    });

    // A bot's time to finish a level: `time mark` where the level starts, `time print` where it
    // is done (game time stands still on the complete panel, so later lines do not add to it).
    addScenarioCommand("time mark", "time mark", [](ArgReader&) -> Action {
        return [](Context& ctx) {
            // The mark lives in the context's state under its type, which is how `time print`
            // finds it. A second `time mark` overwrites the first.
            ctx.state<GameTimeMark>().at = ctx.runtime().time().time;
            return Outcome::pass();
        };
    });

    addScenarioCommand("time print", "time print \"<label>\"", [](ArgReader& in) -> Action {
        std::string label = in.word("\"<label>\"");
        return [label](Context& ctx) {
            // Printing leaves the mark in place, so several prints measure from the same start.
            // With the mark at 10 and game time at 12.5 the line shows 2.50 s.
            double since = ctx.runtime().time().time - ctx.state<GameTimeMark>().at;
            std::printf("%s: %.2f s of game time\n", label.c_str(), since);
            // Flushed so that the line appears at once even when stdout is a pipe or a file, which
            // are normally buffered.
            std::fflush(stdout);
            return Outcome::pass();
        };
    });

    addScenarioCommand(
        "clock", "clock <ISO-8601 UTC time> [<local offset minutes>]", [](ArgReader& in) -> Action {
            std::string text = in.word("<ISO-8601 UTC time>");
            engine::WallClock::TimePoint when;
            // The clock counts nanoseconds in 64 bits: years past 2262 do not fit (and parseUtc
            // does not check), so the year is checked here first.
            int year = 0;
            // from_chars stops at the first character that is not a digit, so the year must end
            // exactly after four characters: 2026-12-23 passes and 20261-12-23 is refused. The
            // min() keeps the compared pointer inside a shorter text, whose year the range then
            // refuses, as with 999.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
            bool yearFits = ec == std::errc() &&
                            end == text.data() + std::min<std::size_t>(4, text.size()) &&
                            year >= 1970 && year <= 2200;
            // The order matters: the short circuit keeps a year outside the range from reaching
            // parseUtc, which also fills `when` for the action.
            if (!yearFits || !engine::WallClock::parseUtc(text, when))
                in.fail("<ISO-8601 UTC time> must look like 2026-12-23T08:00:00Z (years 1970 to "
                        "2200), found " +
                        text);
            // Stays empty when no offset is given, and the action then leaves the clock's local
            // offset as it was. A given offset may be up to a day (1440 minutes) either way.
            std::optional<long long> offset;
            if (in.more()) offset = in.integer("<local offset minutes>", -24 * 60, 24 * 60);
            return [when, offset](Context& ctx) {
                ctx.runtime().clock().setUtcNow(when);
                if (offset) ctx.runtime().clock().setLocalOffset(std::chrono::minutes(*offset));
                return Outcome::pass();
            };
        });

    addScenarioCommand("focus", "focus <true|false>", [](ArgReader& in) -> Action {
        bool focused = in.boolean("<true|false>");
        return [focused](Context& ctx) {
            ctx.runtime().sendApplicationFocus(focused);
            return Outcome::pass();
        };
    });

    addScenarioCommand("pause", "pause <true|false>", [](ArgReader& in) -> Action {
        bool paused = in.boolean("<true|false>");
        return [paused](Context& ctx) {
            ctx.runtime().sendApplicationPause(paused);
            return Outcome::pass();
        };
    });

    addScenarioCommand("lowmemory", "lowmemory", [](ArgReader&) -> Action {
        return [](Context& ctx) {
            ctx.runtime().sendLowMemory();
            return Outcome::pass();
        };
    });

    addScenarioCommand("seed", "seed <N>", [](ArgReader& in) -> Action {
        // The upper bound is the largest 32-bit unsigned value, so the cast keeps every accepted
        // seed unchanged.
        auto seed = static_cast<std::uint32_t>(in.integer("<N>", 0, 4294967295LL));
        return [seed](Context&) {
            engine::Random::initState(seed);
            return Outcome::pass();
        };
    });

    addScenarioCommand("restart", "restart", [](ArgReader& in) -> Action {
        // Declared during reading, like the need of `project`, so it is known before the restart
        // itself runs.
        in.needs().lastingStore = true;
        return [](Context& ctx) {
            ctx.restart();
            return Outcome::pass();
        };
    });
}

} // namespace scenario::detail
