// How scenario files are run: the default project, the first frame step, tracing, and an extra
// set-up step for each runtime (tests use it to build scenes in code).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace scenario {

class Context;

struct RunOptions {
    /// Installed into every runtime of a file that names no `project` of its own.
    std::optional<std::filesystem::path> project;
    /// The frame step each file starts with (its `step` lines change it).
    double step = 1.0 / 60.0;
    /// Log lines carry "[f <frame> t <game time> r <real time>] "; trace lines are printed.
    bool trace = false;
    /// Runs after the registered set-ups for each new runtime.
    std::function<void(Context&)> setup;
};

} // namespace scenario
