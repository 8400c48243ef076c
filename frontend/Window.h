// The game's desktop window: SDL2 with an OpenGL 3.3 core context (functions through epoxy),
// resizable, high-DPI aware (drawing happens at the drawable's pixel size, which on a
// high-density screen is larger than the window's size in points), with a full-screen toggle
// and the pointer capture that mouse look needs. Works under X and under SDL's offscreen driver.
#pragma once

#include "frontend/FrameTarget.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace frontend {

class RenderAhead;

class Window {
public:
    struct Options {
        std::string title = "Crindle";
        int width = 1280, height = 720;
        bool resizable = true;
        /// Swap with the display's refresh (vsync) when the driver offers it.
        bool vsync = true;
    };

    /// The window, or null with `error` saying why it could not be had (no display, no GL 3.3).
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// The size drawn into, in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    /// The size in window points (what mouse events report).
    int width() const;
    int height() const;
    void setSize(int width, int height);
    /// Where this frame is drawn, at `width` x `height` (bound): the window's framebuffer, or
    /// on a software rasteriser a framebuffer of the frame's own (RenderAhead).
    FrameTarget beginFrame(int width, int height);
    /// Shows the frame: swaps, or with RenderAhead shows the frame before it.
    void swap();
    /// Whether frames are drawn ahead of the one shown (RenderAhead).
    bool drawsAhead() const { return ahead_ != nullptr; }

    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen();
    /// Mouse look: the pointer is hidden and held in the window, motion comes as deltas.
    bool pointerCaptured() const { return captured_; }
    void setPointerCaptured(bool captured);
    /// Whether swaps wait for the display (false when the driver refused vsync).
    bool vsync() const { return vsync_; }
    /// SDL's video driver ("x11", "offscreen", ...).
    const char* driver() const;
    SDL_Window* sdl() const { return window_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<RenderAhead> ahead_;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0; // the size before full screen
    bool captured_ = false;
    bool vsync_ = false;
};

} // namespace frontend
