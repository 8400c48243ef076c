#include "scenario/Runner.h"

#include "scenario/Context.h"
#include "scenario/FrameTrace.h"

#include <cstdio>
#include <exception>
#include <ostream>

namespace scenario {

Outcome runScript(const Script& script, const RunOptions& options) {
    RunOptions own = options;
    // A file that names its own project does not get the default one first.
    if (script.needs.ownProject) own.project.reset();
    Context ctx(script.file, own, script.needs.lastingStore);
    auto where = [&](int line) { return script.file.string() + ":" + std::to_string(line) + ": "; };
    if (own.project) {
        std::string error;
        if (!ctx.useProject(*own.project, error))
            return Outcome::fail(script.file.string() + ": the default project: " + error);
    }
    for (const Step& step : script.steps) {
        ctx.setLine(step.line);
        // Straight to standard error, not the log: a line such as  expect no-log "x"  must not
        // find itself.
        if (options.trace)
            std::fprintf(stderr, "%s> %s:%d: %s\n", tracePrefix().c_str(), script.file.c_str(),
                         step.line, step.text.c_str());
        Outcome outcome = Outcome::pass();
        try {
            outcome = step.action(ctx);
        } catch (const std::exception& e) {
            outcome = Outcome::fail(std::string("the line threw: ") + e.what());
        }
        if (!outcome.passed()) return Outcome::fail(where(step.line) + outcome.message());
    }
    return Outcome::pass();
}

int runScenarioFiles(const std::vector<std::filesystem::path>& files, const RunOptions& options,
                     std::ostream& out, std::ostream& err) {
    std::vector<Script> scripts;
    for (auto& file : files) {
        std::string error;
        auto script = readScript(file, error);
        if (!script) {
            err << error << "\n";
            return kRefused;
        }
        scripts.push_back(std::move(*script));
    }
    for (auto& script : scripts) {
        Outcome outcome = runScript(script, options);
        if (!outcome.passed()) {
            err << outcome.message() << "\n";
            return kFailed;
        }
        out << "PASS " << script.file.string() << "\n";
    }
    return kPassed;
}

} // namespace scenario
