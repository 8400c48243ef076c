// Running scenario files headless: each file gets fresh runtimes on the virtual clock and stops
// at its first failed line.
#pragma once

#include "scenario/Parser.h"
#include "scenario/RunOptions.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

/// Exit codes of `crindle run`.
enum ExitCode { kPassed = 0, kFailed = 1, kRefused = 2 };

/// Runs a checked script from its first line; a failure's message is
/// "<file>:<line>: <message>".
Outcome runScript(const Script& script, const RunOptions& options);

/// The scenario files that `paths` name: a file as given, a folder as every "*.scenario" file
/// under it, in name order. Nothing, with `error` set, when a path does not exist or a folder
/// holds no scenario file (a run that runs nothing must not pass).
std::optional<std::vector<std::filesystem::path>>
scenarioFiles(const std::vector<std::filesystem::path>& paths, std::string& error);

/// Checks every file first (a refused file stops everything with kRefused before anything
/// runs), then runs them in order: "PASS <file>" on `out` for each that passes, the first
/// failure on `err` and kFailed. Folders run every scenario file under them (scenarioFiles).
int runScenarioFiles(const std::vector<std::filesystem::path>& files, const RunOptions& options,
                     std::ostream& out, std::ostream& err);

} // namespace scenario
