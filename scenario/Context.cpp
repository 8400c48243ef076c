/*
 * Keeps one runtime alive at a time for a scenario and carries across a restart what has to
 * outlast it: clock, frame step, project and store folder. The constructor and restart() both go
 * through startRuntime(), and the destructor and restart() through endRuntime(), so each runtime
 * is built and torn down in the same order. The log capture belongs to the context, not the
 * runtime, so the mark stays a valid index after a restart.
 */
#include "scenario/Context.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "engine/time/WallClock.h"
#include "scenario/Commands.h"
#include "scenario/FrameTrace.h"

#include <atomic>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace scenario {

namespace {

constexpr const char* kClockStart = "2026-01-01T00:00:00Z";

} // namespace

fs::path makePrivateFolder(std::string_view prefix) {
    // The process id separates concurrent runs and the counter separates folders within one run;
    // it is atomic so that two threads cannot draw the same number.
    static std::atomic<int> counter{0};
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = ".";
    fs::path folder = base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
    // An earlier process with the same id may have left a folder of this name behind.
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

Context::Context(fs::path file, RunOptions options, bool lastingStore)
    : file_(std::move(file)), options_(std::move(options)),
      capture_(std::make_unique<engine::LogCapture>()), step_(options_.step) {
    // Written as a negation so that NaN is replaced too, along with zero and negative steps.
    if (!(step_ > 0)) step_ = 1.0 / 60.0;
    engine::WallClock::parseUtc(kClockStart, clockNow_);
    // Has to come before startRuntime(), which picks the kind of store by whether this path is
    // empty.
    if (lastingStore) storeFolder_ = makePrivateFolder("crindle-scenario");
    startRuntime();
}

Context::~Context() {
    // The runtime goes first, because its store may live in the folder removed below.
    endRuntime();
    if (!storeFolder_.empty()) {
        std::error_code ec;
        fs::remove_all(storeFolder_, ec);
    }
}

void Context::startRuntime() {
    engine::Runtime::Options o;
    o.prefs = storeFolder_.empty()
                  ? engine::PreferenceStore::inMemory()
                  : engine::PreferenceStore::open(storeFolder_ / engine::kPreferenceFileName);
    runtime_ = std::make_unique<engine::Runtime>(std::move(o));
    driver_ = std::make_unique<engine::HeadlessDriver>(*runtime_, step_);
    // Fixed "now", so that dates in the log repeat from run to run.
    runtime_->clock().setUtcNow(clockNow_);
    runtime_->clock().setLocalOffset(clockOffset_);
    // Hooked in before the set-ups, so that frame hooks they add run after the trace has copied
    // the clock.
    if (options_.trace) traceFrames(*runtime_);
    for (auto& setup : scenarioSetups())
        setup(*this);
    if (options_.setup) options_.setup(*this);
    // Null on the first start; after useProject() each restart installs the same project again.
    if (project_) engine::installProject(*project_, *runtime_);
}

void Context::endRuntime() {
    if (!runtime_) return;
    // The clock belongs to the runtime, so its time and offset are saved before the reset for the
    // next runtime to start from.
    clockNow_ = runtime_->clock().utcNow();
    clockOffset_ = runtime_->clock().localOffset();
    // The driver was built on a reference to the runtime, so it is destroyed first.
    driver_.reset();
    runtime_.reset();
    // After the runtime: the game's objects may still talk to these while they are torn down.
    while (!states_.empty())
        states_.pop_back();
}

void Context::restart() {
    endRuntime();
    startRuntime();
}

void Context::runFrames(long frames) {
    driver_->runFrames(frames);
}
void Context::runSeconds(double seconds) {
    driver_->runSeconds(seconds);
}

void Context::setStep(double seconds) {
    if (!(seconds > 0)) return;
    // Remembered here as well as passed on, because a restart builds a new driver from step_.
    step_ = seconds;
    driver_->setStep(seconds);
}

std::optional<fs::path> Context::findFile(const fs::path& name) const {
    std::error_code ec;
    if (name.is_absolute()) {
        if (fs::exists(name, ec)) return name;
        return std::nullopt;
    }
    fs::path folder = fs::absolute(file_, ec).parent_path();
    // For /repo/tests/a.txt and the name data/x.json this tries /repo/tests/data/x.json,
    // /repo/data/x.json, then /data/x.json.
    for (fs::path dir = folder; !dir.empty(); dir = dir.parent_path()) {
        fs::path candidate = dir / name;
        if (fs::exists(candidate, ec)) return candidate.lexically_normal();
        // The parent of the root is the root itself, so without this the walk would never end.
        if (dir == dir.root_path()) break;
    }
    if (fs::exists(name, ec)) return fs::absolute(name, ec);
    return std::nullopt;
}

engine::GameObject* Context::object(std::string_view path) const {
    return runtime_->findByPath(path, true);
}

std::vector<engine::LogRecord> Context::log() const {
    std::vector<engine::LogRecord> records = capture_->records();
    // Nothing logged since the mark; this also keeps the start iterator below within the records.
    if (mark_ >= records.size()) return {};
    return {records.begin() + static_cast<std::ptrdiff_t>(mark_), records.end()};
}

void Context::mark() {
    mark_ = capture_->records().size();
    marked_ = true;
}

bool Context::useProject(const fs::path& file, std::string& error) {
    // A failed read returns before project_ is touched, so the earlier project stays in use.
    auto project = engine::readProject(file, error);
    if (!project) return false;
    project_ = std::move(project);
    engine::installProject(*project_, *runtime_);
    return true;
}

} // namespace scenario
