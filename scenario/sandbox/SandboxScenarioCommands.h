// Scenario commands that steer and inspect the sandbox outside services (`ads ...`,
// `consent ...`, `analytics ...`, `remote ...`, `review ...`, `sandbox ...`), the choices of a
// person at the screen (`person ...`, platform/sandbox/PersonChoice.h), and the scenario set-up
// that installs the sandboxes into every runtime a scenario makes. The settings lines also steer
// the sandboxes of a game played in the window (crindle --sandbox FILE).
#pragma once

#include "scenario/Commands.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Sandboxes;
}

/// A file of sandbox settings: the scenario's ads, consent, analytics, remote and review
/// settings lines ("consent form available"), checked as a scenario file checks them.
struct SandboxSettings {
    std::vector<std::string> lines; // each as written, without its comment
    std::vector<std::function<scenario::Outcome(platform::Sandboxes&)>> steps;

    /// Applies every line in order; false with `error` at the first that fails.
    bool apply(platform::Sandboxes& sandboxes, std::string& error) const;
};

/// The settings in `file`; nothing, with "<file>:<line>: <message>" in `error`, when a line is
/// not a setting or cannot be read.
std::optional<SandboxSettings> readSandboxSettings(const std::filesystem::path& file,
                                                   std::string& error);

/// Adds the commands and the set-up to the scenario runner's table; call once at start-up,
/// after registerServiceScenarioCommands (the service layer's set-up goes first).
void registerSandboxScenarioCommands();
