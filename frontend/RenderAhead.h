// Drawing the next frame while the driver still rasterises the last one.
//
// A software rasteriser (Mesa's llvmpipe) starts on a frame only once it is handed over, and
// the window's swap waits for all of it. In a plain loop the game's own work for the next
// frame (its update, the culling, the driver's vertex work and binning on the game's thread)
// runs while the rasteriser's cores stand idle. Here each frame is drawn with a second context
// that shares the window context's objects, into a framebuffer of its own. At the swap the
// window's context copies the frame before it, finished by then, into the window and swaps,
// and then the new frame is handed to the driver. So frame n + 1 is made while frame n is
// rasterised, and the window shows each frame one frame later.
//
// Frames take turns between two colour buffers (and share one depth buffer, which the driver
// uses frame after frame in order): whatever hands a frame to the driver early (a read of its
// pixels, a map drawn into another framebuffer) cannot touch the one still to be shown.
//
// The copy is the driver's memory copy only when the pixels need no change on the way: the
// frames' colour is kept in the window's pixel order (blue, green, red, alpha) with its rows
// top first as the window stores them (FrameTarget::topDown).
//
// Implements: the drawing context (current for all drawing and GL objects), the frames'
// colour and depth at the window's size, the fence that tells when a frame is done, the copy
// and the swap.
// Leaves out: more than one frame ahead (a frame is shown only once it is done, so the window
// is at most one frame behind); drivers that finish a context's work whenever another is made
// current (start() then refuses, and the window draws directly).
#pragma once

#include "frontend/FrameTarget.h"
#include "frontend/Gl.h"

#include <array>
#include <memory>

struct SDL_Window;

namespace frontend {

class RenderAhead {
public:
    /// Makes the drawing context (and leaves it current), or returns null with the window's
    /// context current again when the driver cannot share, would finish a context's work at
    /// every switch, or cannot draw into the frames' buffers.
    static std::unique_ptr<RenderAhead> start(SDL_Window* window, void* windowContext);
    /// Waits for the frame in hand, frees the frames' buffers and the drawing context.
    ~RenderAhead();
    RenderAhead(const RenderAhead&) = delete;
    RenderAhead& operator=(const RenderAhead&) = delete;

    /// The framebuffer this frame is drawn into, at this size, bound.
    FrameTarget beginFrame(int width, int height);
    /// Shows the frame before this one, swaps, and hands this one to the driver.
    void present();

private:
    RenderAhead() = default;
    void resize(int width, int height);
    void waitForFrameInHand();
    void showFrameInHand();

    SDL_Window* window_ = nullptr;
    void* shown_ = nullptr;   // the window's context: copies and swaps
    void* drawing_ = nullptr; // ours: everything else
    std::array<GlTexture, 2> colour_;
    GlTexture depth_;
    std::array<GlFramebuffer, 2> target_;   // the drawing context's, one on each colour
    std::array<GlFramebuffer, 2> copyFrom_; // the window context's, on the same colours
    int width_ = 0, height_ = 0;
    std::size_t current_ = 0; // the colour this frame is drawn into
    GLsync inHand_ = nullptr; // the frame before it, handed over and not yet shown
};

} // namespace frontend
