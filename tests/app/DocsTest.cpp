// docs/scenarios.md documents every command the app has, its examples are accepted by the app
// (`crindle run --check`) and the files it names exist, so the page cannot drift from the
// command table or the tree.
#include "RunCrindle.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using test::crindle;

std::string docs() {
    return test::slurp(fs::path(CRINDLE_SOURCE_DIR) / "docs" / "scenarios.md");
}

/// The usage line of every command of the app.
std::set<std::string> appCommands(const fs::path& folder) {
    test::Result r = crindle({"run", "--commands"}, folder);
    EXPECT_EQ(r.code, 0) << r.err;
    std::set<std::string> usages;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) usages.insert(line);
    return usages;
}

/// Each section's usage ("### `frames <N>`") and its ```scenario examples.
std::map<std::string, std::vector<std::string>> sections(const std::string& text) {
    std::map<std::string, std::vector<std::string>> out;
    std::istringstream lines(text);
    std::string line, usage, example;
    bool inExample = false;
    while (std::getline(lines, line)) {
        if (line.rfind("### `", 0) == 0 && line.size() > 6 && line.back() == '`') {
            usage = line.substr(5, line.size() - 6);
            out[usage];
        } else if (line == "```scenario") {
            inExample = true;
            example.clear();
        } else if (inExample && line == "```") {
            inExample = false;
            out[usage].push_back(example);
        } else if (inExample) {
            example += line + "\n";
        }
    }
    return out;
}

TEST(ScenarioDocs, EveryCommandHasASectionWithAnAcceptedExample) {
    fs::path dir = test::scratch();
    auto documented = sections(docs());
    ASSERT_FALSE(documented.empty()) << "docs/scenarios.md is missing or has no sections";
    std::vector<std::string> files;
    for (const std::string& usage : appCommands(dir)) {
        auto it = documented.find(usage);
        if (it == documented.end()) {
            ADD_FAILURE() << "no section \"### `" << usage << "`\" in docs/scenarios.md";
            continue;
        }
        EXPECT_FALSE(it->second.empty()) << "no ```scenario example under `" << usage << "`";
        for (auto& example : it->second) {
            // Named after the section, so a refusal says which example it was.
            fs::path file = dir / ("example-" + std::to_string(files.size()) + ".scenario");
            std::ofstream(file) << "# " << usage << "\n" << example;
            files.push_back(file.string());
        }
    }
    std::vector<std::string> args{"run", "--check"};
    args.insert(args.end(), files.begin(), files.end());
    test::Result r = crindle(args, dir);
    EXPECT_EQ(r.code, 0) << r.err;
}

/// Every path into the tree the page names ("tests/fixtures/...", "scenario/Commands.h").
TEST(ScenarioDocs, NamedFilesExist) {
    const std::string text = docs();
    const std::vector<std::string> tops{"content/", "docs/", "tests/",    "scenario/", "app/",
                                        "engine/",  "game/", "platform/", "services/"};
    auto pathChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' ||
               c == '-';
    };
    int named = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!pathChar(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && pathChar(text[end]))
            ++end;
        std::string word = text.substr(i, end - i);
        i = end;
        bool inTree = false;
        for (auto& top : tops)
            inTree = inTree || word.rfind(top, 0) == 0;
        if (!inTree) continue;
        while (!word.empty() && (word.back() == '.' || word.back() == ','))
            word.pop_back();
        ++named;
        EXPECT_TRUE(fs::exists(fs::path(CRINDLE_SOURCE_DIR) / word))
            << "docs/scenarios.md names " << word << ", which does not exist";
    }
    EXPECT_GT(named, 5);
}

} // namespace
