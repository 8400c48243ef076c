/*
 * Turns a list of paths into scenario files, reads and checks them all, and only then runs them
 * one after another, stopping at the first failure. runScenarioFiles drives this: scenarioFiles
 * expands folders, readScript gives a Script whose steps already hold their actions, and runScript
 * runs those steps in order on one Context. Steps of one script share that Context; the next
 * script gets another. A problem found before the first run ends in kRefused, a failed step in
 * kFailed.
 */
#include "scenario/Runner.h"

#include "engine/log/Log.h"
#include "scenario/Context.h"
#include "scenario/FrameTrace.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <ostream>
#include <system_error>

namespace scenario {

Outcome runScript(const Script& script, const RunOptions& options) {
    // A copy, because the project may be dropped for this script while the caller's options serve
    // the next one too.
    RunOptions own = options;
    // A file that names its own project does not get the default one first.
    if (script.needs.ownProject) own.project.reset();
    Context ctx(script.file, own, script.needs.lastingStore);
    auto where = [&](int line) { return script.file.string() + ":" + std::to_string(line) + ": "; };
    // Must come before the steps, which may rely on the project. A failure here belongs to no
    // line, so the message names only the file.
    if (own.project) {
        std::string error;
        if (!ctx.useProject(*own.project, error))
            return Outcome::fail(script.file.string() + ": the default project: " + error);
    }
    for (const Step& step : script.steps) {
        ctx.setLine(step.line);
        // Straight to standard error, not the log: a line such as  expect no-log "x"  must not
        // find itself. Escaped as the log would: the file may hold bytes that are not UTF-8.
        if (options.trace)
            std::fprintf(stderr, "%s> %s:%d: %s\n", tracePrefix().c_str(),
                         engine::escapeInvalidUtf8(script.file.string()).c_str(), step.line,
                         engine::escapeInvalidUtf8(step.text).c_str());
        Outcome outcome = Outcome::pass();
        // An exception derived from std::exception becomes an ordinary failure, so it is reported
        // with its file and line like a failed expectation.
        try {
            outcome = step.action(ctx);
        } catch (const std::exception& e) {
            outcome = Outcome::fail(std::string("the line threw: ") + e.what());
        }
        if (!outcome.passed()) return Outcome::fail(where(step.line) + outcome.message());
    }
    return Outcome::pass();
}

std::optional<std::vector<std::filesystem::path>>
scenarioFiles(const std::vector<std::filesystem::path>& paths, std::string& error) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const fs::path& path : paths) {
        // A path that does not exist is no directory either, so it goes on as a file and is
        // refused when read.
        std::error_code ec;
        if (!fs::is_directory(path, ec)) {
            // Files as given, whatever their name; readScript says why one cannot be read.
            files.push_back(path);
            continue;
        }
        std::vector<fs::path> found;
        fs::recursive_directory_iterator it(path, ec), end;
        for (; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".scenario" && it->is_regular_file(ec))
                found.push_back(it->path());
        if (ec) {
            error = path.string() + ": cannot read the folder: " + ec.message();
            return std::nullopt;
        }
        if (found.empty()) {
            error = path.string() + ": no scenario files (*.scenario) in this folder";
            return std::nullopt;
        }
        // Directory iteration has no set order. Sorting is per folder: for "z.scenario dir" the
        // result is z.scenario, then dir/a.scenario, dir/b.scenario.
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    }
    return files;
}

int runScenarioFiles(const std::vector<std::filesystem::path>& paths, const RunOptions& options,
                     std::ostream& out, std::ostream& err) {
    std::string listError;
    auto files = scenarioFiles(paths, listError);
    if (!files) {
        err << engine::escapeInvalidUtf8(listError) << "\n";
        return kRefused;
    }
    // Reading is a loop of its own so that a mistake in the last file is reported before the first
    // file runs.
    std::vector<Script> scripts;
    for (auto& file : *files) {
        std::string error;
        auto script = readScript(file, error);
        if (!script) {
            err << engine::escapeInvalidUtf8(error) << "\n";
            return kRefused;
        }
        scripts.push_back(std::move(*script));
    }
    for (auto& script : scripts) {
        Outcome outcome = runScript(script, options);
        if (!outcome.passed()) {
            err << engine::escapeInvalidUtf8(outcome.message()) << "\n";
            return kFailed;
        }
        out << "PASS " << engine::escapeInvalidUtf8(script.file.string()) << "\n";
    }
    return kPassed;
}

} // namespace scenario
