// What the command line told this run of the app: how to run the game and where its files are.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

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

} // namespace app
