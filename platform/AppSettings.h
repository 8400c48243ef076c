// What the command line told this run of the app, for the subsystems that need it (the service
// layer reads the remote-configuration file named here). The app fills it once, before the
// first frame and before any worker thread starts; afterwards it is only read.
#pragma once

#include <filesystem>
#include <optional>

namespace platform {

struct AppSettings {
    /// No window: frames come from the virtual clock.
    bool headless = false;
    /// Headless: the number of frames to run before exiting.
    long frames = 600;
    /// Headless: the real step of each frame, in seconds.
    double step = 1.0 / 60.0;
    /// Run the small demo scene built in code instead of the project's scenes.
    bool demo = false;
    /// Log lines carry the frame number and times; trace lines are printed too.
    bool trace = false;
    /// The folder of the preference store; empty: engine::dataDirectory()'s default.
    std::optional<std::filesystem::path> dataDir;
    /// The remote-configuration document the sandbox serves; empty: its default.
    std::optional<std::filesystem::path> remoteConfig;
    /// The project file; empty: content/project.json at the repo root or working directory.
    std::optional<std::filesystem::path> project;
};

/// This run's settings (the defaults above until the app fills them).
inline AppSettings& appSettings() {
    static AppSettings settings;
    return settings;
}

} // namespace platform
