// The one table of scenario commands and the set-ups run for each runtime.
#include "scenario/Commands.h"
#include "scenario/detail/CoreCommands.h"

namespace scenario {

namespace {

struct Table {
    std::vector<CommandInfo> commands;
    std::vector<std::function<void(Context&)>> setups;
    bool coreAdded = false;
};

Table& table() {
    static Table t;
    // The runner's own commands come first; adding them goes through this function again.
    if (!t.coreAdded) {
        t.coreAdded = true;
        detail::registerCoreCommands();
    }
    return t;
}

} // namespace

bool addScenarioCommand(std::string name, std::string usage, CommandParser parser) {
    Table& t = table();
    for (auto& c : t.commands)
        if (c.name == name) return false;
    t.commands.push_back({std::move(name), std::move(usage), std::move(parser)});
    return true;
}

const std::vector<CommandInfo>& scenarioCommands() {
    return table().commands;
}

const CommandInfo* findScenarioCommand(std::string_view name) {
    for (auto& c : table().commands)
        if (c.name == name) return &c;
    return nullptr;
}

void addScenarioSetup(std::function<void(Context&)> setup) {
    table().setups.push_back(std::move(setup));
}

const std::vector<std::function<void(Context&)>>& scenarioSetups() {
    return table().setups;
}

} // namespace scenario
