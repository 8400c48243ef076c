#include "app/Recording.h"

#include "engine/random/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/WallClock.h"

#include <chrono>
#include <random>
#include <system_error>

namespace app {

namespace {

/// A path as a scenario file in the repo would name it: from the working directory when it
/// lies below it (scenario files find such paths from any folder inside the repo), else whole.
std::filesystem::path shown(const std::filesystem::path& path) {
    std::error_code ec;
    auto absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    auto relative = std::filesystem::proximate(absolute, ec);
    if (ec || relative.empty() || *relative.begin() == "..") return absolute.lexically_normal();
    return relative;
}

} // namespace

std::unique_ptr<frontend::Recorder>
startRecording(engine::Runtime& runtime, const std::filesystem::path& file,
               const std::filesystem::path& project, const std::filesystem::path& remoteConfig,
               std::vector<std::string> sandboxLines, std::string& error) {
    auto recorder = frontend::Recorder::open(file, error);
    if (!recorder) return nullptr;
    frontend::Recorder::Start start;
    start.project = shown(project);
    start.remoteConfig = shown(remoteConfig);
    start.sandboxLines = std::move(sandboxLines);
    // A `clock` line names whole seconds: the session starts on one.
    auto now = std::chrono::floor<std::chrono::seconds>(runtime.clock().utcNow());
    runtime.clock().setUtcNow(now);
    start.clockUtc = engine::WallClock::formatUtc(now);
    start.localOffsetMinutes = runtime.clock().localOffset().count();
    start.seed = std::random_device{}();
    engine::Random::initState(start.seed);
    start.store = runtime.prefs().entries();
    start.firstScene = 0;
    recorder->begin(start);
    return recorder;
}

} // namespace app
