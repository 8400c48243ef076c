// The crindle executable from outside: options, the headless demo and its stored run counter,
// the summary a headless run ends with, --trace, the exit codes of `crindle run`, and outside
// bytes shown escaped.
#include "RunCrindle.h"

#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;
using test::crindle;
using test::demo;
using test::Result;
using test::ScopedEnv;
using test::scratch;
using ::testing::HasSubstr;

namespace {

// Hands the path back so that a test can create a file inside the very call that uses it. The
// temporary stream is closed at the end of its own statement, so the text is on disk before a
// child process opens it. A file already there is replaced, which lets a loop reuse one name; the
// folder must exist, as the stream does not create it.
fs::path write(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file;
}

TEST(Crindle, HelpAndRefusedOptions) {
    fs::path dir = scratch();
    Result help = crindle({"--help"}, dir);
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("crindle run [options] FILE..."));

    // One case for each way a command line can be malformed: an unknown option, a value that is
    // not a number, a step of zero, an option without its value, `run` with no file, and a stray
    // word. Each gives code 2 and the usage on stderr, whereas asked-for help gives 0 and goes to
    // stdout.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--fly"}, {"--frames", "many"}, {"--step", "0"}, {"--frames"}, {"run"}, {"extra"}}) {
        Result r = crindle(args, dir);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_THAT(r.err, HasSubstr("usage: crindle")) << args[0];
    }
}

TEST(Crindle, HeadlessDemoCountsItsRunsInTheStore) {
    fs::path dir = scratch();
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "130",
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--project",
                                  (dir / "none.json").string()};
    // A project named but missing is an error, not the demo.
    Result missing = crindle(args, dir);
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("none.json"));

    // Keeps the first five arguments, up to the data folder, and so drops `--project` and its
    // path. The demo runs that follow share that folder, which is what lets the second one read
    // the first one's counter.
    args.resize(5);
    Result first = demo(args, dir);
    EXPECT_EQ(first.code, 0) << first.err;
    // Still run 1, so the refused run above did not touch the counter.
    EXPECT_THAT(first.err, HasSubstr("Crindle demo run 1\n"));
    EXPECT_THAT(first.err, HasSubstr("tick 2\n"));
    EXPECT_THAT(first.err, HasSubstr("real tick 2\n"));
    // 130 frames at 60 a second are about 2.17 s, enough for a second tick but not a third. The
    // substring also covers "real tick 3", so both timers are held to it.
    EXPECT_THAT(first.err, ::testing::Not(HasSubstr("tick 3")));
    Result second = demo(args, dir);
    EXPECT_THAT(second.err, HasSubstr("Crindle demo run 2\n"));
}

TEST(Crindle, HeadlessRunsEndWithASummary) {
    fs::path dir = scratch();
    std::string program = CRINDLE_EXE;
    // The program prints this path relative to its working folder. The child inherits the test's
    // own, so making the path relative here gives the same text wherever the tests are started.
    std::string scenarios =
        fs::proximate(fs::path(CRINDLE_SOURCE_DIR) / "tests" / "scenarios").string();
    // The project's start-up (splash, services, main menu), as a first `make play` runs it.
    Result game = crindle({"--headless", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(game.code, 0) << game.err;
    // No `--frames` is given, so this also pins the default length: 600 frames / 60 = 10.0 s. The
    // whole of stdout is compared below, so an extra line there fails the test.
    std::string expected =
        "headless run: 600 frames, 10.0 s of game time; active scene \"MainMenu\"\n";
    expected += "saved progress: " + (dir / "data" / "prefs.sqlite3").string() + "\n";
    // Ten times the run just made: 600 becomes 6000.
    expected += "run longer: " + program + " --headless --frames 6000\n";
    expected += "run the scenarios: " + program + " run " + scenarios + "\n";
    EXPECT_EQ(game.out, expected);

    // Short runs suggest a minute.
    Result demoRun =
        demo({"--headless", "--frames", "30", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(demoRun.code, 0) << demoRun.err;
    EXPECT_THAT(demoRun.out, ::testing::StartsWith("headless run: 30 frames, 0.5 s of game time; "
                                                   "active scene \"Demo\"\n"));
    // 3600 frames / 60 = 60 s. Ten times this run would be only 300 frames, or 5 s.
    EXPECT_THAT(demoRun.out, HasSubstr("run longer: " + program + " --headless --frames 3600\n"));
}

/// The line starts with "[f <frame> t <seconds, 3 decimals> r <seconds, 3 decimals>] ".
bool tracePrefixed(const std::string& line) {
    unsigned long long frame = 0;
    double game = 0, real = 0;
    // A count of 3 shows only that the numbers were read: sscanf takes any number of decimals,
    // skips extra spaces, and does not report whether the closing bracket matched.
    if (std::sscanf(line.c_str(), "[f %llu t %lf r %lf] ", &frame, &game, &real) != 3) return false;
    char expected[96];
    // Printing the numbers back in the strict format and comparing catches what sscanf lets
    // through. For example, "t 0.0170" reads as 0.017 and is printed as "0.017", so the line no
    // longer starts with the expected text.
    std::snprintf(expected, sizeof expected, "[f %llu t %.3f r %.3f] ", frame, game, real);
    // The size check refuses a line that is all prefix and no message.
    return line.rfind(expected, 0) == 0 && line.size() > std::string(expected).size();
}

TEST(Crindle, TracePrefixesLinesWithFrameAndTimes) {
    fs::path dir = scratch();
    // The child is started with this process's environment, so changes made here reach it. Without
    // these three variables the run finds no display even on a desktop machine, and the destructor
    // puts them back for later tests.
    ScopedEnv env;
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    env.set("SDL_VIDEODRIVER", nullptr);
    // `--headless` is left out on purpose, so that the program tries for a window and has to
    // report that it found none. 70 frames reach past frame 61, where the first tick is due.
    Result r = demo({"--frames", "70", "--trace", "--data-dir", (dir / "data").string()}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.err);
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(tracePrefixed(line)) << line;
        ++n;
    }
    // Without a lower bound the loop above would pass on empty output. Three messages are looked
    // for below, so there must be at least three lines.
    EXPECT_GT(n, 2);
    // Without a display the game says once that it runs headless.
    EXPECT_THAT(r.err, HasSubstr("[f 0 t 0.000 r 0.000] No window could be opened: no display "
                                 "(neither DISPLAY nor WAYLAND_DISPLAY is set); running headless "
                                 "(--headless skips the window)\n"));
    // Frame 1 ends at 1/60 = 0.0167 s, shown as 0.017. The tick comes 60 frames later, at 61/60 =
    // 1.0167 s, shown as 1.017. Frame 0 marks what is logged before the first step.
    EXPECT_THAT(r.err, HasSubstr("[f 1 t 0.017 r 0.017] Crindle demo run 1\n"));
    EXPECT_THAT(r.err, HasSubstr("[f 61 t 1.017 r 1.017] tick 1\n"));
}

TEST(Crindle, RunExitCodesNameFileAndLine) {
    fs::path dir = scratch();
    fs::path pass = write(dir / "pass.scenario", "pref set coins 5\nexpect pref coins 5\n");
    fs::path fail = write(dir / "fail.scenario", "pref set coins 5\n\nexpect pref coins 6\n");
    fs::path refused = write(dir / "refused.scenario", "pref set coins 5\nfly away\n");

    Result ok = crindle({"run", pass.string()}, dir);
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "PASS " + pass.string() + "\n");

    // The passing file comes first and keeps its PASS line; one failure is enough to turn the code
    // for the whole run into 1.
    Result failed = crindle({"run", pass.string(), fail.string()}, dir);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, "PASS " + pass.string() + "\n");
    EXPECT_THAT(failed.err,
                HasSubstr(fail.string() + ":3: expected the stored key \"coins\" = 6, found 5\n"));

    Result bad = crindle({"run", pass.string(), refused.string()}, dir);
    EXPECT_EQ(bad.code, 2);
    // The good file stands first and still prints no PASS: every file is read before the first one
    // runs, so one unknown command stops them all. Code 2 means refused, code 1 means run and
    // failed.
    EXPECT_EQ(bad.out, "");
    EXPECT_THAT(bad.err, HasSubstr(refused.string() + ":2: unknown command 'fly'"));

    // With --trace each line is shown as it runs, with the frame it runs in.
    Result traced = crindle({"run", "--trace", pass.string()}, dir);
    EXPECT_THAT(traced.err, HasSubstr("[f 0 t 0.000 r 0.000] > " + pass.string() +
                                      ":2: expect pref coins 5\n"));
}

// --sandbox steers the game's sandboxes with a scenario file's settings lines: the consent form
// comes up at start (answered by the sandbox headless); anything else is refused by line.
TEST(Crindle, SandboxSettingsSteerTheGamesServicesAndRefuseOtherLines) {
    fs::path dir = scratch();
    fs::path project = fs::path(CRINDLE_SOURCE_DIR) / "tests/fixtures/record/services/project.json";
    // Every run here shares one data folder and one project, so the settings file is the only
    // argument that changes.
    auto run = [&](const fs::path& settings) {
        return crindle({"--headless", "--frames", "120", "--data-dir", (dir / "data").string(),
                        "--project", project.string(), "--sandbox", settings.string()},
                       dir);
    };
    Result form = run(write(dir / "form.scenario",
                            "# asked at once\nconsent status required\nconsent form available\n"
                            "consent answer 0.5\n"));
    EXPECT_EQ(form.code, 0) << form.err;
    EXPECT_THAT(form.err, HasSubstr("No Error in OnShowForm"));
    // The counterpart of the run above: with no form to show, the message must be absent, which
    // proves that the settings file brought it about.
    Result none = run(write(dir / "none.scenario", "consent form none\n"));
    EXPECT_THAT(none.err, ::testing::Not(HasSubstr("OnShowForm")));

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"consent form available\nads expect shows rewarded 1\n",
         "bad.scenario:2: 'ads expect' is not a setting of the sandbox services"},
        {"load 0\n", "bad.scenario:1: 'load 0' is not a setting"},
        {"ads watch rewarded forever\n", "bad.scenario:1: ads watch: <seconds>"},
        {"ads fill rewarded on off\n", "bad.scenario:1: ads fill: unexpected 'off'"},
    };
    for (const Case& c : cases) {
        Result bad = run(write(dir / "bad.scenario", c.text));
        // A refused settings file gives 1, unlike a refused scenario file under `crindle run`,
        // which gives 2.
        EXPECT_EQ(bad.code, 1) << c.text;
        EXPECT_THAT(bad.err, HasSubstr(c.error)) << c.text;
    }
    Result missing = run(dir / "missing.scenario");
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("cannot read the sandbox settings"));

    // A person's choice with nothing on screen for it fails the line, saying what was missing.
    Result nothing =
        crindle({"run", write(dir / "nothing.scenario", "person ad close\nperson at-screen on\n"
                                                        "person consent give\n")
                            .string()},
                dir);
    EXPECT_EQ(nothing.code, 1);
    EXPECT_THAT(nothing.err, HasSubstr("nothing.scenario:1: expected something on screen for the "
                                       "person to answer with \"ad close\", found no person at "
                                       "the screen"));
}

// Bytes that are not UTF-8, in a scene file and in a scenario file, reach the terminal escaped:
// in the log's error lines and in the runner's own failure line.
TEST(Crindle, OutsideBytesThatAreNotUtf8AreShownEscaped) {
    fs::path dir = scratch();
    // The scenarios name the project by its bare file name while the child keeps the test's
    // working folder, so the name has to be found beside the scenario file.
    write(dir / "project.json", R"({"scenes": [{"name": "Bad", "file": "bad.json"}]})");
    // 0xE9 opens a three-byte sequence in UTF-8, but a quote follows it, so the byte is
    // ill-formed.
    write(dir / "bad.json", "{\"objects\": [{\"name\": \"Caf\xE9\"}]}");
    fs::path load = write(dir / "load.scenario", "project project.json\nload Bad\n");
    fs::path expect =
        write(dir / "expect.scenario", "project project.json\nexpect scene \"\xFF\xC3\xA9\"\n");

    Result loaded = crindle({"run", load.string()}, dir);
    EXPECT_EQ(loaded.code, 1);
    EXPECT_THAT(loaded.err, HasSubstr("ill-formed UTF-8 byte; last read: '\"Caf\\xE9\"'\n"));
    Result expected = crindle({"run", expect.string()}, dir);
    EXPECT_EQ(expected.code, 1);
    // Only the bad byte is escaped: 0xFF can never occur in UTF-8 and becomes four plain
    // characters, while the valid pair 0xC3 0xA9 next to it comes through unchanged.
    EXPECT_THAT(
        expected.err,
        HasSubstr(":2: expected the active scene \"\\xFF\xC3\xA9\", found no scene loaded"));
    EXPECT_EQ(loaded.err.find('\xE9'), std::string::npos) << "a raw byte reached the terminal";
    EXPECT_EQ(expected.err.find('\xFF'), std::string::npos) << "a raw byte reached the terminal";
}

} // namespace

namespace {

TEST(Crindle, RunAFolderRunsEveryScenarioFileUnderIt) {
    fs::path dir = scratch();
    fs::path suite = dir / "suite";
    fs::create_directories(suite / "deeper");
    fs::path first = write(suite / "a.scenario", "pref set coins 1\nexpect pref coins 1\n");
    // Runs after the file that stores coins, yet expects none: each scenario starts with an empty
    // store, even within one run.
    fs::path second = write(suite / "deeper" / "b.scenario", "expect pref coins absent\n");
    write(suite / "notes.txt", "not a scenario\n");

    Result r = crindle({"run", suite.string()}, dir);
    EXPECT_EQ(r.code, 0) << r.err;
    // The exact text fixes three things: files directly in the folder come before those in the
    // deeper one, subfolders are searched, and notes.txt is passed over.
    EXPECT_EQ(r.out, "PASS " + first.string() + "\nPASS " + second.string() + "\n");

    // A failing file in the folder fails the run, naming the file and line.
    write(suite / "deeper" / "c.scenario", "expect pref coins 2\n");
    Result failed = crindle({"run", suite.string()}, dir);
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.err, HasSubstr((suite / "deeper" / "c.scenario").string() +
                                      ":1: expected the stored key \"coins\" = 2, found absent"));
}

struct Refusal {
    // Becomes the end of the test's name, so it must be unique among the cases and made of letters
    // and digits, as GoogleTest requires.
    const char* name;
    const char* path;    // under the test's folder
    const char* content; // written there as a file, unless null
    const char* message; // after the path
};

// Holds no state of its own; each case runs as a separate test with its own scratch folder, named
// for example "WhatItCannotRun-EmptyFile".
class CrindleRunRefuses : public ::testing::TestWithParam<Refusal> {};

// Nothing that runs nothing may pass: each is refused (exit code 2) before anything runs,
// with the path and the reason.
TEST_P(CrindleRunRefuses, WhatItCannotRun) {
    fs::path dir = scratch();
    fs::create_directories(dir / "empty-folder");
    fs::path path = dir / GetParam().path;
    // The pointer is tested, not the text: "" still creates an empty file, while null leaves the
    // path missing or, for "empty-folder", leaves the folder made above.
    if (GetParam().content) write(path, GetParam().content);
    // `--check` only reads the files, while `--trace` would run them, so both ways in must refuse
    // alike.
    for (const char* mode : {"--check", "--trace"}) {
        Result r = crindle({"run", mode, path.string()}, dir);
        EXPECT_EQ(r.code, 2) << mode;
        EXPECT_EQ(r.out, "") << mode;
        EXPECT_THAT(r.err, HasSubstr(path.string() + GetParam().message)) << mode;
    }
}

// The lambda at the end names the cases; without it GoogleTest would number them, and a failure
// would show only an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, CrindleRunRefuses,
    ::testing::Values(Refusal{"MissingFile", "nowhere.scenario", nullptr,
                              ": cannot read the scenario file: no such file"},
                      Refusal{"EmptyFile", "empty.scenario", "", ": no command in the file"},
                      Refusal{"OnlyComments", "comments.scenario",
                              "# nothing here\n\n   # nor here\n", ": no command in the file"},
                      Refusal{"FolderWithoutScenarios", "empty-folder", nullptr,
                              ": no scenario files (*.scenario) in this folder"}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace

TEST(Crindle, AScreenshotOfTheWindowAfterNFramesAndHeadlessWithoutADisplay) {
    fs::path dir = scratch();
    std::string project =
        (fs::path(CRINDLE_SOURCE_DIR) / "tests/fixtures/window/project.json").string();
    {
        // Declared inside the block so that the variables are restored before the second half sets
        // its own. SDL's offscreen driver draws without a display.
        ScopedEnv env;
        env.set("DISPLAY", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("SDL_VIDEODRIVER", "offscreen");
        Result shot =
            crindle({"--project", project, "--data-dir", (dir / "data").string(), "--frames", "4",
                     "--screenshot", (dir / "room.png").string(), "--fps"},
                    dir);
        // A machine without OpenGL cannot draw the picture, which is no failure of the program.
        // The skip returns from the whole test, so the second half is not reached there.
        if (shot.err.find("No window could be opened") != std::string::npos)
            GTEST_SKIP() << "no GL context here: " << shot.err;
        EXPECT_EQ(shot.code, 0) << shot.err;
        EXPECT_THAT(shot.out, HasSubstr("window run: 4 frames; active scene \"Room\"\n"));
        EXPECT_THAT(shot.out, HasSubstr("fps: 3 frames, mean "));
        std::string png = test::slurp(dir / "room.png");
        // Must stop the test here: a missing file reads as an empty string, and taking a substring
        // from position 1 of that would throw. A PNG signature is eight bytes long, with the
        // letters "PNG" in the second to fourth.
        ASSERT_GT(png.size(), 8u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // A lit room with a menu does not compress like a flat image does.
        EXPECT_GT(png.size(), 100000u);
    }
    {
        // No display and no driver asked for: one message, then the same game headless.
        ScopedEnv env;
        env.set("DISPLAY", nullptr);
        env.set("WAYLAND_DISPLAY", nullptr);
        env.set("SDL_VIDEODRIVER", nullptr);
        Result r = crindle(
            {"--project", project, "--data-dir", (dir / "data").string(), "--frames", "3"}, dir);
        // Falling back to headless is a success in itself; it becomes an error below only because
        // a picture was asked for.
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_THAT(r.err, HasSubstr("No window could be opened: no display (neither DISPLAY "
                                     "nor WAYLAND_DISPLAY is set); running headless "
                                     "(--headless skips the window)\n"));
        EXPECT_THAT(r.out, ::testing::StartsWith("headless run: 3 frames"));
        Result shot = crindle({"--project", project, "--data-dir", (dir / "data").string(),
                               "--frames", "3", "--screenshot", (dir / "none.png").string()},
                              dir);
        EXPECT_EQ(shot.code, 1);
        EXPECT_THAT(shot.err, HasSubstr("no screenshot written to "));
        // The failed request must not leave an empty or partial file behind either.
        EXPECT_FALSE(fs::exists(dir / "none.png"));
    }
}
