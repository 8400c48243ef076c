// The service layer's scenario files run headless from the splash scene, and every sandbox
// command is documented in docs/scenarios.md with an example the runner accepts.
#include "app/scenario/Parser.h"
#include "app/scenario/Runner.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "services/ServiceScenarioCommands.h"
#include "services/ServiceTypes.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;
// Runs scenario files as tests and checks the command reference against the code. The scenario
// half lists the files while tests are being registered, makes one test per file and expects the
// runner to return the passed code. The documentation half takes the registered commands, keeps
// those of the service areas, and looks up a heading for each before parsing the examples under
// such headings. Both halves register types and commands first, since the runner and the command
// list depend on them.
const fs::path kSource = CRINDLE_SOURCE_DIR;

// Runs at the start of each test body, so in one process it repeats for every scenario; the
// registrations have to tolerate that.
void registerAll() {
    engine::registerEngineTypes(engine::Registry::global());
    registerServiceTypes(engine::Registry::global());
    registerServiceScenarioCommands();
}

std::vector<fs::path> serviceScenarios() {
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(kSource / "tests/scenarios/services"))
        if (entry.path().extension() == ".scenario") files.push_back(entry.path());
    // Directory iteration has no specified order; sorting keeps the test order the same on every
    // machine.
    std::sort(files.begin(), files.end());
    return files;
}

class ServiceScenario : public ::testing::TestWithParam<fs::path> {};

TEST_P(ServiceScenario, Passes) {
    registerAll();
    scenario::RunOptions options;
    options.project = kSource / "content/project.json";
    std::ostringstream out, err;
    int code = scenario::runScenarioFiles({GetParam()}, options, out, err);
    // The runner's error text is added to the failure, because the exit code alone does not say
    // which step failed.
    EXPECT_EQ(code, scenario::kPassed) << err.str();
}

INSTANTIATE_TEST_SUITE_P(Files, ServiceScenario, ::testing::ValuesIn(serviceScenarios()),
                         [](const auto& p) {
                             std::string name = p.param.stem().string();
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "ads-basic" becomes "ads_basic". Names must stay unique too: "a-b"
                             // and "a_b" in one folder would collide.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

/// Commands of the sandbox areas (the runner's own are checked with the runner).
bool isServiceCommand(std::string_view usage) {
    // The trailing space makes the whole first word count: "ads show" matches, "adsorb" does not.
    for (std::string_view area :
         {"ads ", "consent ", "analytics ", "remote ", "review ", "sandbox "})
        if (usage.substr(0, area.size()) == area) return true;
    return false;
}

TEST(ServiceScenarioDocs, EveryCommandHasASectionAndItsExamplesAreAccepted) {
    registerAll();
    std::ifstream in(kSource / "docs/scenarios.md");
    std::stringstream text;
    text << in.rdbuf();
    std::string docs = text.str();
    int commands = 0;
    for (auto& c : scenario::scenarioCommands()) {
        if (!isServiceCommand(c.usage)) continue;
        ++commands;
        // The closing backtick is part of the search, so a heading for a longer command does not
        // satisfy a shorter one.
        EXPECT_NE(docs.find("### `" + c.usage + "`"), std::string::npos)
            << "no section for `" << c.usage << "` in docs/scenarios.md";
    }
    // Without this, an empty command list would let the loop above pass with nothing checked.
    EXPECT_GT(commands, 0);

    std::istringstream lines(docs);
    std::string line, example, section;
    bool inExample = false;
    while (std::getline(lines, line)) {
        if (line.rfind("### ", 0) == 0) section = line.substr(4);
        // The section text still starts with its backtick, which is dropped before the area is
        // compared; the size check keeps substr from throwing before the first heading.
        bool ours = section.size() > 1 && isServiceCommand(std::string_view(section).substr(1));
        if (line == "```scenario" && ours) {
            inExample = true;
            example.clear();
        } else if (inExample && line == "```") {
            inExample = false;
            std::string error;
            EXPECT_TRUE(
                scenario::parseScript(example, "docs/scenarios.md (" + section + ")", error))
                << error;
        } else if (inExample) {
            example += line + "\n";
        }
    }
}

} // namespace
