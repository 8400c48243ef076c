// Checking a whole scenario file before any of it runs: every line is matched to a command of
// the table and its arguments are read, so a bad line is refused with "<file>:<line>: ...".
#pragma once

#include "scenario/Commands.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Step {
    int line = 0;
    std::string text; // the line as written, for messages and traces
    Action action;
};

struct Script {
    std::filesystem::path file;
    std::vector<Step> steps;
    ScriptNeeds needs;
};

/// The checked script, or nothing with `error` set to "<file>:<line>: <message>" (or
/// "<file>: no command in the file" when it has no command at all).
std::optional<Script> parseScript(std::string_view text, const std::filesystem::path& file,
                                  std::string& error);
/// The same for a file on disk ("<file>: cannot read the scenario file: <why>" when it cannot
/// be read).
std::optional<Script> readScript(const std::filesystem::path& file, std::string& error);

} // namespace scenario
