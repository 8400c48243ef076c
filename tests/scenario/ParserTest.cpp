// Checking scenario files before they run: words, quotes, comments and JSON, refusals naming
// file and line, and refused files that leave no trace of their earlier lines.
#include "Lab.h"
#include "engine/log/Log.h"
#include "scenario/Runner.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// One bad line and the complaint it must bring. Both members point at string literals, which last
// as long as the program, so copies of a case stay valid.
struct RefusalCase {
    const char* line;
    const char* message; // after "t.scenario:3: "
};

class ScenarioRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ScenarioRefusal, NamesFileLineAndWhatIsWrong) {
    // The parser looks up components, fields and methods while it checks a line, so without this
    // the Gadget cases would fail with an unknown component type instead of the expected message.
    test::registerLabTypes();
    std::string error;
    // The bad line is the third: a comment and an empty line come before it, which shows that both
    // are counted. The valid line after it must not rescue the script. Starting with std::string
    // makes each + join text; two bare literals cannot be added.
    auto script = scenario::parseScript(
        std::string("# set-up\n\n") + GetParam().line + "\nframes 1\n", "t.scenario", error);
    EXPECT_FALSE(script);
    // Compared whole, usage text included, so changing the wording of a command's usage means
    // changing its cases here too.
    EXPECT_EQ(error, std::string("t.scenario:3: ") + GetParam().message);
}

// The cases cover the command word, the number, kind and range of its arguments, quoting, JSON and
// names looked up in the registry. Some are close to valid: frames "3" is refused because a quoted
// word is a text, and Gadget.Add 99999999999 because a 32-bit integer ends at 2147483647. Blend
// takes two arguments, so one is refused with the kinds listed, and expect call still wants the
// word returns after both. Backslashes and quotes are escaped once more for C++, so \\n here
// reaches the parser as a backslash and an n.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioRefusal,
    ::testing::Values(
        RefusalCase{"flop 3", "unknown command 'flop'"},
        RefusalCase{"key sideways x", "unknown command 'key sideways' (known: key down, key up)"},
        RefusalCase{"frames", "frames: missing <N> (usage: frames <N>)"},
        RefusalCase{"frames ten",
                    "frames: <N> must be a whole number, found ten (usage: frames <N>)"},
        RefusalCase{"frames \"3\"",
                    "frames: <N> must be a whole number, found \"3\" (usage: frames <N>)"},
        RefusalCase{"frames -1",
                    "frames: <N> must be between 0 and 100000000, found -1 (usage: frames <N>)"},
        RefusalCase{"frames 3 4", "frames: unexpected '4' after the arguments (usage: frames <N>)"},
        RefusalCase{"seconds nan", "seconds: <S> must be a number, found nan (usage: seconds <S>)"},
        RefusalCase{
            "step 0",
            "step: <seconds> must be between 0.0001 and 10, found 0 (usage: step <seconds>)"},
        RefusalCase{
            "focus yes",
            "focus: <true|false> must be true or false, found yes (usage: focus <true|false>)"},
        RefusalCase{"clock 2026-13-01T00:00:00Z",
                    "clock: <ISO-8601 UTC time> must look like 2026-12-23T08:00:00Z (years 1970 "
                    "to 2200), found 2026-13-01T00:00:00Z (usage: clock <ISO-8601 UTC time> "
                    "[<local offset minutes>])"},
        // Past 2262 the clock's nanoseconds would overflow.
        RefusalCase{"clock 7297-12-23T08:00:00Z",
                    "clock: <ISO-8601 UTC time> must look like 2026-12-23T08:00:00Z (years 1970 "
                    "to 2200), found 7297-12-23T08:00:00Z (usage: clock <ISO-8601 UTC time> "
                    "[<local offset minutes>])"},
        RefusalCase{"expect text Lab/Panel/Label \"hello",
                    "expect text: \"<content>\": a quoted text is not closed (a \" is missing) "
                    "(usage: expect text <path> \"<content>\")"},
        RefusalCase{"expect log \"a\\n\"",
                    "expect log: \"<exact line>\": unknown escape \\n in a quoted text (only \\\" "
                    "and \\\\ are escapes) (usage: expect log \"<exact line>\")"},
        RefusalCase{"expect log \"a\"b",
                    "expect log: \"<exact line>\": a quoted text must be followed by a space: "
                    "\"a\"b... (usage: expect log \"<exact line>\")"},
        RefusalCase{"set Lab/Gadget Gadget.count {bad",
                    "set: <json> is not valid JSON: {bad (parse error at line 1, column 2: syntax "
                    "error while parsing object key - invalid literal; last read: '{b'; expected "
                    "string literal) (usage: set <path> <Component>.<field> <json>)"},
        RefusalCase{"set Lab/Gadget Gadget.count",
                    "set: missing <json> (usage: set <path> <Component>.<field> <json>)"},
        RefusalCase{"set Lab/Gadget Nope.count 1",
                    "set: unknown component type 'Nope' (usage: set <path> <Component>.<field> "
                    "<json>)"},
        RefusalCase{"expect field Lab/Gadget Gadget.cuont 1",
                    "expect field: Gadget has no field 'cuont' (usage: expect field <path> "
                    "<Component>.<field> <json>)"},
        RefusalCase{"set Lab/Gadget count 1",
                    "set: <Component>.<field> must be written <Component>.<name>, found count "
                    "(usage: set <path> <Component>.<field> <json>)"},
        RefusalCase{"call Lab/Gadget Gadget.Add \"x\"",
                    "call: Gadget.Add takes an integer, the call gives a text (usage: call <path> "
                    "<Component>.<Method> [argument...])"},
        RefusalCase{"call Lab/Gadget Gadget.Bump 1",
                    "call: Gadget.Bump takes no argument, the call gives an integer (usage: call "
                    "<path> <Component>.<Method> [argument...])"},
        RefusalCase{"call Lab/Gadget Gadget.Blend 2",
                    "call: Gadget.Blend takes an integer and a number, the call gives an integer "
                    "(usage: call <path> <Component>.<Method> [argument...])"},
        RefusalCase{"expect call Lab/Gadget Gadget.Blend 2 0.5",
                    "expect call: missing returns <json> after the arguments (usage: expect call "
                    "<path> <Component>.<Method> [argument...] returns <json>)"},
        RefusalCase{"expect call Lab/Gadget Gadget.Blend 2 0.5 returns",
                    "expect call: missing <json> (usage: expect call <path> <Component>.<Method> "
                    "[argument...] returns <json>)"},
        RefusalCase{"expect no-component Lab/Gadget Nope",
                    "expect no-component: unknown component type 'Nope' (usage: expect "
                    "no-component <path> <Component>)"},
        RefusalCase{"call Lab/Gadget Gadget.Fly",
                    "call: Gadget has no method 'Fly' (usage: call <path> <Component>.<Method> "
                    "[argument...])"},
        RefusalCase{"call Lab/Gadget Gadget.Add 99999999999",
                    "call: the argument 99999999999 does not fit a 32-bit integer (usage: call "
                    "<path> <Component>.<Method> [argument...])"},
        RefusalCase{"call Lab/Gadget Gadget.Say hello",
                    "call: [argument] must be true, false, a number, a quoted text or @<path>, "
                    "found hello (usage: call <path> <Component>.<Method> [argument...])"},
        RefusalCase{"pref set coins lots",
                    "pref set: <int | \"text\"> must be a whole number or a quoted text, found "
                    "lots (usage: pref set <key> <int | \"text\">)"},
        RefusalCase{"expect pref coins none",
                    "expect pref: <int | \"text\" | absent> must be a 32-bit whole number, a "
                    "quoted text or absent, found none (usage: expect pref <key> <int | \"text\" "
                    "| absent>)"},
        RefusalCase{"drag Lab/Gadget 0 0 1",
                    "drag: missing <y1> (usage: drag <path> <x0> <y0> <x1> <y1> [frames])"},
        RefusalCase{"pointer drag Lab/Gadget onto Lab/Plain",
                    "pointer drag: <to|by> must be to or by, found onto (usage: pointer drag "
                    "<path> (to <target path> | by <dx> <dy>) [frames])"},
        RefusalCase{"trigger sideways A B",
                    "unknown command 'trigger sideways' (known: trigger enter, trigger exit)"}));

TEST(ScenarioParser, QuotesCommentsAndJsonShareTheirQuoting) {
    test::registerLabTypes();
    std::string error;
    auto script =
        scenario::parseScript("expect log \"a \\\"b\\\" # c\"   # the comment starts here\n"
                              "set Lab/Gadget Gadget.label \"# not a comment\" # but this is\n"
                              "\t frames 2\t\r\n"
                              "   # only a comment\n"
                              "call Lab/Gadget Gadget.Aim @\"Lab/Plain\"\n",
                              "q.scenario", error);
    ASSERT_TRUE(script) << error;
    // Five lines give four steps, because a line with only a comment makes none. ASSERT stops the
    // test here on a mismatch, as the indexing below needs all four.
    ASSERT_EQ(script->steps.size(), 4u);
    EXPECT_EQ(script->steps[0].text, "expect log \"a \\\"b\\\" # c\"");
    EXPECT_EQ(script->steps[1].text, "set Lab/Gadget Gadget.label \"# not a comment\"");
    EXPECT_EQ(script->steps[2].line, 3);
    EXPECT_EQ(script->steps[3].line, 5);
}

/// Writes `text` to a file in a fresh folder and returns its path.
std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    auto folder = std::filesystem::temp_directory_path() / "crindle-parser-test";
    std::filesystem::create_directories(folder);
    auto file = folder / name;
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before its path is returned. An older file of the same name is replaced.
    std::ofstream(file) << text;
    return file;
}

TEST(ScenarioParser, ARefusedFileStopsEverythingBeforeAnyLineRuns) {
    test::registerLabTypes();
    // This file is valid and comes first, so running files as they are parsed would log its Say
    // line before the bad one was found.
    auto good = writeFile("good.scenario", "load Lab\ncall Lab/Gadget Gadget.Say \"first file\"\n");
    auto bad =
        writeFile("bad.scenario", "load Lab\ncall Lab/Gadget Gadget.Say \"second file\"\nwobble\n");
    engine::LogCapture capture;
    std::ostringstream out, err;
    int code = scenario::runScenarioFiles({good, bad}, test::labOptions(), out, err);
    EXPECT_EQ(code, scenario::kRefused);
    // The message has the path and line alone; the "refused: " prefix is added by runLab, which is
    // not used here.
    EXPECT_EQ(err.str(), bad.string() + ":3: unknown command 'wobble'\n");
    // Not even the valid file gets a PASS line.
    EXPECT_EQ(out.str(), "");
    // Gadget::start logs this once Lab is up, so its absence shows that no scene was started.
    EXPECT_FALSE(capture.contains("gadget start"));
    EXPECT_FALSE(capture.contains("first file"));
    EXPECT_FALSE(capture.contains("second file"));
}

TEST(ScenarioParser, FilesRunInOrderAndStopAtTheFirstFailure) {
    test::registerLabTypes();
    auto one = writeFile("one.scenario", "load Lab\nexpect active Lab/Gadget\n");
    // buildLab switches Panel off, so this expectation fails while the one for Gadget holds.
    auto two = writeFile("two.scenario", "load Lab\nexpect active Lab/Panel\n");
    auto three = writeFile("three.scenario", "load Lab\n");
    std::ostringstream out, err;
    int code = scenario::runScenarioFiles({one, two, three}, test::labOptions(), out, err);
    // All three files parse, so the result is a failure and not a refusal.
    EXPECT_EQ(code, scenario::kFailed);
    // three.scenario would pass if it ran, so the lack of a PASS line for it shows that the run
    // stopped at two.scenario.
    EXPECT_EQ(out.str(), "PASS " + one.string() + "\n");
    EXPECT_EQ(err.str(), two.string() +
                             ":2: expected Lab/Panel active, found it inactive (inactive: "
                             "Lab/Panel)\n");
}

} // namespace
