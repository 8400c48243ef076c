// What a scenario's actions work on: the run's runtime and its frames, the log since the mark,
// files named relative to the scenario file, and state that subsystems keep per runtime.
#pragma once

#include "engine/log/Log.h"
#include "scenario/RunOptions.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {
class Runtime;
class HeadlessDriver;
class GameObject;
class Project;
} // namespace engine

namespace scenario {

/// A new empty folder under the temporary folder, named "<prefix>-<process>-<n>", for files a
/// scenario run keeps to itself (the caller removes it).
std::filesystem::path makePrivateFolder(std::string_view prefix);

class Context {
public:
    /// Starts the first runtime of a run of `file`: an empty store (in memory, or in a private
    /// folder when `lastingStore` so that it outlives restarts), the wall clock at
    /// 2026-01-01T00:00:00Z with a local offset of 0, then the set-ups.
    Context(std::filesystem::path file, RunOptions options, bool lastingStore);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    void runFrames(long frames);
    void runSeconds(double seconds);
    double step() const { return step_; }
    void setStep(double seconds);

    /// The scenario file, as named on the command line.
    const std::filesystem::path& file() const { return file_; }
    /// The line being run.
    int line() const { return line_; }
    void setLine(int line) { line_ = line; }
    /// A file named in the scenario: as given if absolute, else the first that exists of the
    /// scenario's folder, each folder above it (so repo-relative names work), and the working
    /// directory.
    std::optional<std::filesystem::path> findFile(const std::filesystem::path& name) const;
    /// An object by scene path, active or not; null if there is none.
    engine::GameObject* object(std::string_view path) const;

    /// Every log line since the last mark (or the start of the file), all levels.
    std::vector<engine::LogRecord> log() const;
    void mark();
    /// A mark has been set in this file.
    bool marked() const { return marked_; }

    /// State a subsystem keeps for the current runtime, made on first use and destroyed right
    /// after the runtime (in reverse order of creation) at the end of the file or a restart.
    template <class T> T& state() {
        for (auto& [type, value] : states_)
            if (type == std::type_index(typeid(T))) return *static_cast<T*>(value.get());
        auto made = std::make_shared<T>();
        T& ref = *made;
        states_.emplace_back(std::type_index(typeid(T)), std::move(made));
        return ref;
    }

    /// Ends the runtime and starts a new one as the app's next launch would: the same store,
    /// the wall clock going on, every run-wide static back to its start, the project installed
    /// again and no scene loaded.
    void restart();
    /// Reads the project file and installs it, now and into every later runtime of this run.
    bool useProject(const std::filesystem::path& file, std::string& error);
    bool hasProject() const { return project_ != nullptr; }

private:
    void startRuntime();
    void endRuntime();

    std::filesystem::path file_;
    RunOptions options_;
    std::filesystem::path storeFolder_; // empty: the store lives in memory
    std::unique_ptr<engine::LogCapture> capture_;
    std::size_t mark_ = 0;
    bool marked_ = false;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> states_;
    std::shared_ptr<const engine::Project> project_;
    double step_;
    int line_ = 0;
    // The wall clock a new runtime starts from: the fixed start, then where the last one was.
    std::chrono::system_clock::time_point clockNow_;
    std::chrono::minutes clockOffset_{0};
};

} // namespace scenario
