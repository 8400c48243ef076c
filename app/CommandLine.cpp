/*
 * Turns argv into a CommandLine value and holds the help text that is printed for --help and after
 * a refused command line. The parser walks the arguments once, left to right, writing the game's
 * options into settings and the options of run into the CommandLine itself. Bad input is reported
 * through the error string: the first message ends the walk and skips the checks of option
 * combinations after it. Fields may have been changed by then, so a caller has to look at error
 * before it uses anything else.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace app {

// The defaults quoted in this text (600 frames, 1/60 of a second, 1280x720) repeat the initial
// values in AppSettings, so a change there needs the same change here.
const char* usageText() {
    return "usage: crindle [options]          run the game\n"
           "       crindle run [options] FILE...  run scenario files headless\n"
           "\n"
           "options:\n"
           "  --headless            no window; frames come from the virtual clock\n"
           "  --frames N            headless: run N frames, then exit (default 600)\n"
           "  --step SECONDS        real time per frame (headless: default 1/60; window: every\n"
           "                        frame runs this step instead of the clock's)\n"
           "  --screenshot FILE     window: write the last frame drawn as a PNG (with --frames)\n"
           "  --fps                 window: print frame-time statistics at exit\n"
           "  --uncapped            window: draw as fast as possible (no vsync, no sleep)\n"
           "  --size WIDTHxHEIGHT   window: its size (default 1280x720)\n"
           "  --record FILE         window: write the session's input, frame by frame, as a\n"
           "                        scenario file that replays it headless (crindle run FILE)\n"
           "  --data-dir DIR        folder of the preference store\n"
           "  --remote-config FILE  remote-configuration document for the sandbox service\n"
           "  --sandbox FILE        the sandbox services' settings: the ads, consent, analytics,\n"
           "                        remote and review lines of a scenario file\n"
           "  --project FILE        project file (default: content/project.json at the repo\n"
           "                        root or in the working directory)\n"
           "  --demo                run the demo scene built in code, not the project\n"
           "  --trace               prefix log lines with \"[f <frame> t <game> r <real>] \" and\n"
           "                        print trace lines\n"
           "  --commands            run: list the scenario commands\n"
           "  --check               run: check the files without running them\n"
           "  --window              run: show every frame in a window (the same run, drawn)\n"
           "  --help                this text\n"
           "\n"
           "exit codes of run: 0 every file passed, 1 a line failed, 2 a file was refused\n";
}

// Starts at argument 1, since argv[0] is the program's name. An option given twice keeps its last
// value, because each one simply assigns: "--frames 10 --frames 20" gives 20.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine cl;
    // Keeps the first message and drops later ones. With "--frames" as the last argument, value()
    // refuses first; the number check then fails on the empty text too, but its less helpful
    // message is dropped.
    auto refuse = [&](std::string message) {
        if (cl.error.empty()) cl.error = std::move(message);
    };
    for (int i = 1; i < argc && cl.error.empty(); ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves the loop index past it, so the loop doesn't read the
        // value as an argument of its own. Whatever comes next is taken, dash or not: in "--frames
        // --trace" the value is "--trace", which then fails as a number. With nothing left it
        // refuses and returns an empty view, so the code after each call must cope with empty
        // text.
        auto value = [&](std::string_view option) -> std::string_view {
            if (i + 1 >= argc) {
                refuse(std::string(option) + " needs a value");
                return {};
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Help returns at once, past the remaining arguments and the checks below, so "crindle
            // run --help" is not refused for naming no file.
            cl.mode = CommandLine::Mode::Help;
            return cl;
        } else if (arg == "--headless") {
            cl.settings.headless = true;
        } else if (arg == "--trace") {
            cl.settings.trace = true;
        } else if (arg == "--demo") {
            cl.settings.demo = true;
        } else if (arg == "--commands") {
            cl.listCommands = true;
        } else if (arg == "--check") {
            cl.checkOnly = true;
        } else if (arg == "--window") {
            cl.window = true;
        } else if (arg == "--record") {
            std::string_view v = value(arg);
            // A missing argument was already refused by value(); this catches one that is present
            // but empty.
            if (v.empty() && cl.error.empty()) refuse("--record needs a file");
            cl.settings.record = std::string(v);
        } else if (arg == "--frames") {
            std::string_view v = value(arg);
            long n = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // from_chars stops at the first character that doesn't fit, so the end has to be
            // compared as well: "12x" reads 12 and is refused for the x left over. A number too
            // large for long sets ec, and "-5" parses but falls to the sign test. Zero is
            // accepted.
            if (ec != std::errc() || end != v.data() + v.size() || n < 0)
                refuse("--frames needs a whole number of frames, found '" + std::string(v) + "'");
            cl.settings.frames = n;
            // runWindow uses the count only when this is set; otherwise the default of 600 would
            // end a window session.
            cl.settings.framesGiven = true;
            cl.framesGiven = true;
        } else if (arg == "--step") {
            std::string_view v = value(arg);
            double s = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
            // from_chars also reads "inf" and "nan". A NaN answers false to both range
            // comparisons, so without the isfinite test it would pass as a step. The limits
            // themselves are accepted.
            if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s < 1e-4 ||
                s > 10)
                refuse("--step needs seconds between 0.0001 and 10, found '" + std::string(v) +
                       "'");
            cl.settings.step = s;
            cl.settings.stepGiven = true;
        } else if (arg == "--screenshot") {
            std::string_view v = value(arg);
            if (v.empty() && cl.error.empty()) refuse("--screenshot needs a file");
            cl.settings.screenshot = std::string(v);
        } else if (arg == "--fps") {
            cl.settings.fps = true;
        } else if (arg == "--uncapped") {
            cl.settings.uncapped = true;
        } else if (arg == "--size") {
            std::string_view v = value(arg);
            int w = 0, h = 0;
            auto x = v.find('x');
            bool ok = x != std::string_view::npos;
            if (ok) {
                auto [e1, c1] = std::from_chars(v.data(), v.data() + x, w);
                auto [e2, c2] = std::from_chars(v.data() + x + 1, v.data() + v.size(), h);
                // For "1280x720" x is 4: characters 0 to 3 must give w and characters 5 to 7 must
                // give h, each number ending exactly where its part does. "x720" and "1280x" fail
                // on an empty part, and "1280x720x2" fails because the second number stops at the
                // next x.
                ok = c1 == std::errc() && c2 == std::errc() && e1 == v.data() + x &&
                     e2 == v.data() + v.size() && w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
            }
            if (!ok)
                refuse("--size needs WIDTHxHEIGHT between 64 and 8192, found '" + std::string(v) +
                       "'");
            cl.settings.width = w;
            cl.settings.height = h;
        } else if (arg == "--data-dir") {
            cl.settings.dataDir = std::string(value(arg));
        } else if (arg == "--remote-config") {
            cl.settings.remoteConfig = std::string(value(arg));
        } else if (arg == "--sandbox") {
            std::string_view v = value(arg);
            if (v.empty() && cl.error.empty()) refuse("--sandbox needs a file");
            cl.settings.sandbox = std::string(v);
        } else if (arg == "--project") {
            cl.settings.project = std::string(value(arg));
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to come here; after "run" it is taken as a file name.
            refuse("unknown option '" + std::string(arg) + "'");
        } else if (cl.mode == CommandLine::Mode::Game && cl.files.empty() && arg == "run") {
            // Only the first "run" switches the mode. In "crindle run run" the second one is a
            // scenario file.
            cl.mode = CommandLine::Mode::Run;
        } else if (cl.mode == CommandLine::Mode::Run) {
            cl.files.emplace_back(std::string(arg));
        } else {
            refuse("unexpected '" + std::string(arg) + "' (scenario files go after 'run')");
        }
    }
    // Combinations are checked after the loop because options may come in any order: only now is
    // it known whether --headless followed --screenshot.
    if (cl.error.empty() && cl.settings.screenshot && cl.settings.headless)
        refuse("--screenshot needs the window: leave out --headless");
    if (cl.error.empty() && cl.settings.record && cl.settings.headless)
        refuse("--record needs the window: leave out --headless");
    if (cl.error.empty() && cl.settings.record && cl.settings.demo)
        refuse("--record needs a project to replay: leave out --demo");
    if (cl.error.empty() && cl.mode == CommandLine::Mode::Run && cl.files.empty() &&
        !cl.listCommands)
        refuse("run needs at least one scenario file");
    return cl;
}

} // namespace app
