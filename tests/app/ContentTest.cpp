// The shipped content from outside: every scene of the game's project loads through the real
// program with nothing logged at warning or error level, so a scene file the loader has doubts
// about (an unknown field, a reference it cannot resolve, a missing asset) fails here by name;
// and a level part file copying a template its scene does not have is refused, naming the part
// file, the object and the template.
#include "RunCrindle.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesAtOrAbove(const std::string& err, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

TEST(Content, EveryShippedSceneLoadsWithNoWarningOrError) {
    fs::path source = CRINDLE_SOURCE_DIR;
    test::Result r =
        test::crindle({"run", "--project", (source / "content/project.json").string(),
                       (source / "tests/scenarios/content/every_scene_loads.scenario").string()},
                      test::scratch());
    ASSERT_EQ(r.code, 0) << r.err;
    for (const char* level : {"warning: ", "error: "})
        EXPECT_EQ(linesAtOrAbove(r.err, level), std::vector<std::string>{}) << r.err;
}

TEST(Content, ALevelCopyingAMissingTemplateIsRefusedByName) {
    fs::path source = CRINDLE_SOURCE_DIR, dir = test::scratch();
    fs::path file = dir / "missing.scenario";
    std::ofstream(file) << "project "
                        << (source / "tests/fixtures/missing-template/project.json").string()
                        << "\nload Menu\nload Game\n";
    test::Result r = test::crindle({"run", file.string()}, dir);
    EXPECT_EQ(r.code, 1);
    // The first level part is sound; the second copies "WarmBottle", which no file defines.
    EXPECT_EQ(linesAtOrAbove(r.err, "error: "),
              (std::vector<std::string>{
                  "error: scenes/levels/level-02.json: Level2/Bottle: the template 'WarmBottle' "
                  "is not one of the scene's templates",
                  "error: Scene 'Game' could not be loaded; the loaded scenes are unchanged"}))
        << r.err;
    EXPECT_NE(r.err.find(file.string() + ":3: scene \"Game\" did not load"), std::string::npos)
        << r.err;
}

} // namespace
