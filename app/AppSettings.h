// What the command line told this run of the app: how to run the game and where its files are.
#pragma once

#include <filesystem>
#include <optional>

namespace app {

struct AppSettings {
    /// No window: frames come from the virtual clock.
    bool headless = false;
    /// Headless: the number of frames to run before exiting (600 unless given). Window: stop
    /// after this many frames when given, else run until the window is closed.
    long frames = 600;
    bool framesGiven = false;
    /// Window: write the last frame drawn as a PNG.
    std::optional<std::filesystem::path> screenshot;
    /// Window: print frame-time statistics at exit.
    bool fps = false;
    /// Window: no vsync and no sleep between frames (benchmarks).
    bool uncapped = false;
    /// Window: its size in points.
    int width = 1280, height = 720;
    /// Headless: the real step of each frame, in seconds. Window, when given: every frame's
    /// step, instead of the real time since the last frame.
    double step = 1.0 / 60.0;
    bool stepGiven = false;
    /// Window: write the session down as a scenario file that replays it headless.
    std::optional<std::filesystem::path> record;
    /// Run the small demo scene built in code instead of the project's scenes.
    bool demo = false;
    /// Log lines carry the frame number and times; trace lines are printed too.
    bool trace = false;
    /// The folder of the preference store; empty: engine::dataDirectory()'s default.
    std::optional<std::filesystem::path> dataDir;
    /// The remote-configuration document the sandbox serves; empty: its default.
    std::optional<std::filesystem::path> remoteConfig;
    /// A file of sandbox settings lines (docs/scenarios.md, Outside services) applied to the
    /// sandboxes before the first frame.
    std::optional<std::filesystem::path> sandbox;
    /// The project file; empty: content/project.json at the repo root or working directory.
    std::optional<std::filesystem::path> project;
};

} // namespace app
