// The crindle executable in a real window under the Xvfb this program starts: a session played
// with xdotool and recorded with --record replays headless to the same end, and scenario files
// run with --window log exactly what they log headless.
#include "WindowWorld.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/app/RunCrindle.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#ifdef CRINDLE_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace test {

namespace {

const fs::path kSource = CRINDLE_SOURCE_DIR;

bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs xdotool to the end; false when it failed.
bool xdotool(const std::vector<std::string>& args) {
    std::string line = "xdotool";
    for (auto& a : args)
        line += " '" + a + "'";
    return std::system(line.c_str()) == 0;
}

/// The game's window process, stopped by the SIGTERM SDL turns into a request to close.
class Game {
public:
    Game(const std::vector<std::string>& args, const fs::path& folder) {
        std::vector<std::string> all{CRINDLE_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        out_ = folder / "game-out.txt";
        err_ = folder / "game-err.txt";
        posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Game() { close(); }
    bool running() const { return pid_ > 0; }
    /// Asks the window to close and waits; the exit code.
    int close() {
        if (pid_ <= 0) return code_;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return code_;
    }
    std::string output() const { return slurp(out_) + slurp(err_); }

private:
    pid_t pid_ = -1;
    int code_ = -1;
    fs::path out_, err_;
};

/// Waits until the game's window (found by its title) shows a picture, as a person would
/// before reaching for the keys: the first frames load the scene and compile shaders, which
/// under a sanitizer take long enough for a short key press to fall within one of them. False
/// after 30 seconds.
bool waitForPicture() {
#ifdef CRINDLE_TEST_X11
    FILE* found = popen("xdotool search --sync --name '^Crindle$' 2>/dev/null", "r");
    if (!found) return false;
    unsigned long id = 0;
    bool read = std::fscanf(found, "%lu", &id) == 1;
    pclose(found);
    Display* display = read ? XOpenDisplay(nullptr) : nullptr;
    if (!display) return false;
    bool shown = false;
    for (int i = 0; i < 300 && !shown; ++i) {
        XWindowAttributes at;
        if (XGetWindowAttributes(display, id, &at) && at.width > 0 && at.height > 0)
            if (XImage* image = XGetImage(display, id, 0, 0, static_cast<unsigned>(at.width),
                                          static_cast<unsigned>(at.height), AllPlanes, ZPixmap)) {
                // An unpainted window is black.
                for (int y = 0; y < image->height && !shown; y += 8)
                    for (int x = 0; x < image->width && !shown; x += 8)
                        shown = (XGetPixel(image, x, y) & 0xffffff) != 0;
                XDestroyImage(image);
            }
        if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    XCloseDisplay(display);
    return shown;
#else
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return true;
#endif
}

#define CRINDLE_NEED_XDOTOOL_HERE()                                                                \
    if (!underXvfb() || !onPath("xdotool"))                                                        \
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)"

/// The lines of `text` that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

std::string without(const std::string& text, const std::string& prefix) {
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) != 0) out += line + "\n";
    return out;
}

/// Waits until the game's output holds `text` `times` times; false after 30 seconds.
bool waitFor(const Game& game, const std::string& text, int times = 1) {
    for (int i = 0; i < 300; ++i) {
        std::string out = game.output();
        int found = 0;
        for (auto at = out.find(text); at != std::string::npos; at = out.find(text, at + 1))
            ++found;
        if (found >= times) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

/// The game's own log lines (the hub's), with their frame and game time.
std::vector<std::string> hubLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto r = line.find(" r ");
        auto end = line.find("] ");
        if (line.rfind("[f ", 0) != 0 || r == std::string::npos || end == std::string::npos ||
            line.find("CustomUtilitiesSettings: ", end) == std::string::npos)
            continue;
        out.push_back(line.substr(0, r) + line.substr(end)); // the real time differs
    }
    return out;
}

} // namespace

TEST(Record, ASessionPlayedInTheWindowReplaysHeadlessToTheSameEnd) {
    CRINDLE_NEED_XDOTOOL_HERE();
    fs::path folder = scratch();
    fs::path data = folder / "data";
    fs::create_directories(data);
    {
        // The player has played before: what is stored goes into the recording.
        auto store = engine::PreferenceStore::open(data / engine::kPreferenceFileName);
        store->setInt("total_coins", 40);
        store->setString("playerName", "Ann \"the first\"");
        store->save();
    }
    fs::path session = folder / "session.scenario";
    Game game({"--project", (kSource / "tests/fixtures/record/project.json").string(), "--data-dir",
               data.string(), "--record", session.string()},
              folder);
    ASSERT_TRUE(game.running());
    ASSERT_TRUE(xdotool({"search", "--sync", "--name", "^Crindle$", "windowmove", "0", "0"}));
    ASSERT_TRUE(waitForPicture()) << game.output();
    // Walk up to the shelf, take the cup, open the menu and collect coins.
    ASSERT_TRUE(xdotool({"mousemove", "640", "360", "sleep", "0.3", "keydown", "w", "sleep", "0.6",
                         "keyup", "w", "sleep", "0.3", "key", "f", "sleep", "0.3"}));
    ASSERT_TRUE(xdotool({"mousemove", "90", "40", "sleep", "0.2", "click", "1", "sleep", "0.3",
                         "mousemove", "640", "330", "sleep", "0.2", "click", "1", "sleep", "1.5"}));
    ASSERT_EQ(game.close(), 0) << game.output();

    std::string recorded = slurp(session);
    for (const char* line :
         {"key down W", "key up W", "key down F", "pointer down 90 680", "pointer up 90 680",
          "pref set total_coins 40", "pref set playerName \"Ann \\\"the first\\\"\"",
          "expect pref total_coins 140", "expect active Canvas/Menu",
          "expect active Mother/Camera/Hands", "expect absent Cup"})
        EXPECT_NE(recorded.find(std::string("\n") + line + "\n"), std::string::npos)
            << "no line '" << line << "' in\n"
            << recorded;
    auto moved = linesStarting(recorded, "expect position Mother ");
    ASSERT_EQ(moved.size(), 1u) << recorded;

    Result replay = crindle({"run", session.string()}, folder);
    EXPECT_EQ(replay.code, 0) << replay.out << replay.err;
    EXPECT_NE(replay.out.find("PASS"), std::string::npos);

    // The end expectations are the window's own: a replay that walks no step does not pass.
    fs::path still = folder / "still.scenario";
    std::ofstream(still) << without(recorded, "axis Vertical 1");
    Result stood = crindle({"run", still.string()}, folder);
    EXPECT_EQ(stood.code, 1) << stood.out << stood.err;
    EXPECT_NE(stood.err.find("found (0, 0, -4)"), std::string::npos) << stood.err;
}

// The outside services' overlays answered in the window: the consent form given, the app-open ad
// closed, a rewarded video watched to the end and one closed early. The recording makes the same
// choices at the same frames, so the replay logs the same lines at the same frames and ends with
// the same wallet, pending doubling and service records.
TEST(Record, TheAnswersToTheServicesOverlaysReplayHeadless) {
    CRINDLE_NEED_XDOTOOL_HERE();
    fs::path folder = scratch();
    fs::path session = folder / "session.scenario";
    fs::path fixture = kSource / "tests/fixtures/record/services";
    Game game({"--project", (fixture / "project.json").string(), "--data-dir",
               (folder / "data").string(), "--remote-config",
               (kSource / "content/remote-config.json").string(), "--sandbox",
               (fixture / "sandbox.scenario").string(), "--trace", "--record", session.string()},
              folder);
    ASSERT_TRUE(game.running());
    ASSERT_TRUE(xdotool({"search", "--sync", "--name", "^Crindle$", "windowmove", "0", "0"}));
    auto clickAt = [](int x, int y) {
        return xdotool({"mousemove", std::to_string(x), std::to_string(y), "sleep", "0.2", "click",
                        "1", "sleep", "0.3"});
    };
    // The overlay's buttons at 1280 x 720: "Consent", the ads' close; the menu's two videos.
    const int consentX = 777, consentY = 473, closeX = 1189, closeY = 38;
    ASSERT_TRUE(waitFor(game, "sandbox: consent: form loaded")) << game.output();
    ASSERT_TRUE(xdotool({"sleep", "0.3"}));
    ASSERT_TRUE(clickAt(consentX, consentY));
    ASSERT_TRUE(waitFor(game, "Displayed app open ad")) << game.output();
    ASSERT_TRUE(clickAt(closeX, closeY));
    ASSERT_TRUE(waitFor(game, "Closed app open ad")) << game.output();

    // "Video: +500", watched until the reward is earned, then closed.
    ASSERT_TRUE(xdotool({"sleep", "0.5"}));
    ASSERT_TRUE(clickAt(440, 360));
    ASSERT_TRUE(waitFor(game, "rewarded ad 'ca-app-pub-3940256099942544/5224354917' reward earned"))
        << game.output();
    ASSERT_TRUE(clickAt(closeX, closeY));
    ASSERT_TRUE(waitFor(game, "rewarded ad 'ca-app-pub-3940256099942544/5224354917' closed"));
    // "Video: double", closed at once: skipped, no reward, the doubling left pending.
    ASSERT_TRUE(xdotool({"sleep", "0.5"}));
    ASSERT_TRUE(clickAt(840, 360));
    ASSERT_TRUE(waitFor(game, "rewarded ad 'ca-app-pub-3940256099942544/5224354917' opened", 2));
    ASSERT_TRUE(clickAt(closeX, closeY));
    ASSERT_TRUE(waitFor(game, "rewarded ad 'ca-app-pub-3940256099942544/5224354917' closed", 2));
    ASSERT_TRUE(xdotool({"sleep", "0.3"}));
    ASSERT_EQ(game.close(), 0) << game.output();
    std::string window = game.output();

    std::string recorded = slurp(session);
    EXPECT_EQ(linesStarting(recorded, "person "),
              (std::vector<std::string>{"person at-screen on", "person consent give",
                                        "person ad close", "person ad close", "person ad close"}))
        << recorded;
    for (const char* line : {"consent form available", "ads watch rewarded 1",
                             "expect pref total_coins 500", "ads expect shows Rewarded 2",
                             "ads expect shows AppOpen 1", "consent expect forms-shown 1"})
        EXPECT_NE(recorded.find(std::string("\n") + line + "\n"), std::string::npos)
            << "no line '" << line << "' in\n"
            << recorded;

    Result replay = crindle({"run", "--trace", session.string()}, folder);
    ASSERT_EQ(replay.code, 0) << replay.out << replay.err;
    auto shown = hubLines(window), replayed = hubLines(replay.err);
    EXPECT_GT(shown.size(), 20u) << window;
    EXPECT_EQ(replayed, shown);

    // The end depends on the choices: without them the form and the ads wait for nobody.
    fs::path unanswered = folder / "unanswered.scenario";
    std::ofstream(unanswered) << without(without(recorded, "person ad "), "person consent ");
    Result waited = crindle({"run", unanswered.string()}, folder);
    EXPECT_EQ(waited.code, 1) << waited.out << waited.err;
}

TEST(Record, AFixedStepSessionWritesOneStepAndReplays) {
    CRINDLE_NEED_XDOTOOL_HERE();
    fs::path folder = scratch();
    fs::path session = folder / "session.scenario";
    Game game({"--project", (kSource / "tests/fixtures/record/project.json").string(), "--data-dir",
               (folder / "data").string(), "--step", "0.02", "--record", session.string()},
              folder);
    ASSERT_TRUE(game.running());
    ASSERT_TRUE(xdotool({"search", "--sync", "--name", "^Crindle$", "windowmove", "0", "0"}));
    ASSERT_TRUE(waitForPicture()) << game.output();
    ASSERT_TRUE(xdotool({"mousemove", "640", "360", "sleep", "0.3", "keydown", "d", "sleep", "0.4",
                         "keyup", "d", "sleep", "0.3"}));
    ASSERT_EQ(game.close(), 0) << game.output();
    std::string recorded = slurp(session);
    EXPECT_EQ(linesStarting(recorded, "step "), std::vector<std::string>{"step 0.02"});
    EXPECT_EQ(linesStarting(recorded, "axis Horizontal ").size(), 2u) << recorded;
    Result replay = crindle({"run", session.string()}, folder);
    EXPECT_EQ(replay.code, 0) << replay.out << replay.err;
}

TEST(Record, AScenarioRunInTheWindowLogsWhatItLogsHeadless) {
    if (!underXvfb()) GTEST_SKIP() << "needs Xvfb (scripts/install-deps.sh installs it)";
    fs::path folder = scratch();
    // Menus, taps, the first-person player with picking, drags by finger, rendering data.
    std::vector<std::string> files;
    for (const char* f : {"tests/scenarios/record/house_by_pointer.scenario",
                          "tests/scenarios/menu_fixture.scenario",
                          "tests/scenarios/picking/pick_hold_and_drop.scenario",
                          "tests/scenarios/player/bath_by_finger.scenario",
                          "tests/scenarios/render_door_and_water.scenario"})
        files.push_back((kSource / f).string());
    std::vector<std::string> args{"run", "--trace"};
    args.insert(args.end(), files.begin(), files.end());
    Result headless = crindle(args, folder);
    args.insert(args.begin() + 1, "--window");
    Result shown = crindle(args, folder);
    ASSERT_EQ(headless.code, 0) << headless.err;
    EXPECT_EQ(shown.code, 0) << shown.err;
    EXPECT_EQ(shown.out, headless.out);
    EXPECT_EQ(shown.err, headless.err);
    EXPECT_GT(headless.err.size(), 1000u) << "the trace should show the run";
}

} // namespace test
