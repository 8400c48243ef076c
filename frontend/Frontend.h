// The game in a window: the runtime's frames driven by the real clock, drawn after every
// frame's lateUpdate (the 3D view, then the interface), the window's events fed to the input
// layer between frames, and the frame rate paced to the game's target (Application's
// targetFrameRate, 60 when the game sets none): by vsync where the display offers it, by
// sleeping otherwise. The audio sources are heard through the sound card after every frame
// (silently without one). The game's rules run exactly as headless; the front-end only draws,
// plays sound and maps input. The sandbox outside services are drawn above the game and answer
// the player's clicks on them (ServiceOverlay.h): with the window there, a person at the screen
// decides.
#pragma once

#include "frontend/SceneRenderer.h"
#include "frontend/TextureGen.h"
#include "frontend/Window.h"

#include <SDL.h>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

namespace frontend {

class InputMapper;
class Recorder;
class Resources;
class ServiceOverlay;
class UiRenderer;
class WindowSound;

struct WindowRun {
    Window::Options window;
    /// Texture and mesh files are read relative to this folder.
    std::filesystem::path contentRoot = ".";
    /// Stop after this many frames (0: run until the window is closed).
    long frames = 0;
    /// Write the last frame drawn as a PNG here.
    std::optional<std::filesystem::path> screenshot;
    /// Print frame-time statistics at the end.
    bool fps = false;
    /// The interface's font; empty: the DejaVu font the system ships.
    std::filesystem::path font;
    /// Draw as fast as possible: no vsync, no sleep (benchmarks).
    bool uncapped = false;
    /// Every frame runs this step instead of the real time since the last one.
    std::optional<double> fixedStep;
    /// Writes the session's input and frames down (--record); not owned.
    Recorder* recorder = nullptr;
    /// Only show: the frames are run by someone else (a scenario), whose screen size the
    /// window takes; the window's own input is dropped, so drawing changes nothing.
    bool showOnly = false;
};

/// A window with its renderers, driving one runtime frame by frame.
class Frontend {
public:
    /// Null with `error` when no window or no OpenGL 3.3 context can be had.
    static std::unique_ptr<Frontend> open(engine::Runtime& runtime, const WindowRun& run,
                                          std::string& error);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    /// Handles the pending events and runs one frame of `realDelta` seconds, drawing it;
    /// false once the window has been asked to close.
    bool step(double realDelta);
    /// Steps from the real clock until the window closes or `run.frames` have run; writes the
    /// screenshot and the statistics (to `out`). Returns the process exit code.
    int run(std::ostream& out);

    Window& window() { return *window_; }
    /// The sandbox services as the player sees them, above the game.
    ServiceOverlay& overlay() { return *overlay_; }
    /// What the last frame drew.
    const DrawFigures& figures() const { return figures_; }
    /// The next frame drawn is read back (before its swap) into captured().
    void captureNextFrame() { capture_ = true; }
    const Pixels& captured() const { return captured_; }

private:
    Frontend(engine::Runtime& runtime, const WindowRun& run);
    void draw();
    /// Whether the overlay of the sandbox services takes the event from the game.
    bool overlayTakes(const SDL_Event& e);
    /// Show-only frames: the picture at the game's screen size, swapped, events dropped.
    void show();

    engine::Runtime& runtime_;
    WindowRun options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<InputMapper> input_;
    std::unique_ptr<ServiceOverlay> overlay_;
    std::unique_ptr<WindowSound> sound_;
    int drawHook_ = -1;
    bool drew_ = false;
    DrawFigures figures_;
    FrameTarget target_; // where the frame in the making is drawn
    int width_ = 0, height_ = 0;
    bool capture_ = false;
    Pixels captured_;
};

} // namespace frontend
