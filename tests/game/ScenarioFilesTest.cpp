// Runs every level-play scenario file (tests/scenarios/gameplay) through the scenario runner,
// with the game's and the service layer's types and scenario commands registered, as the app
// registers them.
#include "app/scenario/Runner.h"
#include "game/scenario/GameScenarioCommands.h"
#include "services/ServiceScenarioCommands.h"
#include "services/ServiceTypes.h"
#include "tests/game/GameWorld.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

fs::path scenarioFolder() {
    return fs::path(CRINDLE_SOURCE_DIR) / "tests" / "scenarios" / "gameplay";
}

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(scenarioFolder(), ec))
        if (e.path().extension() == ".scenario") out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class GameplayScenario : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() {
        test::registerAllTypes();
        registerServiceTypes(engine::Registry::global());
        registerServiceScenarioCommands();
        registerGameScenarioCommands();
    }
};

TEST_P(GameplayScenario, Passes) {
    scenario::RunOptions options;
    // GAME_SCENARIO_TRACE=1 prints every log line with its frame and times, for debugging.
    options.trace = std::getenv("GAME_SCENARIO_TRACE") != nullptr;
    std::ostringstream out, err;
    int code = scenario::runScenarioFiles({scenarioFolder() / GetParam()}, options, out, err);
    EXPECT_EQ(code, scenario::kPassed) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Files, GameplayScenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const auto& p) {
                             std::string n = fs::path(p.param).stem().string();
                             std::replace_if(
                                 n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return n;
                         });

TEST(GameplayScenarios, AreThere) {
    EXPECT_GE(scenarioFiles().size(), 10u);
}

} // namespace
