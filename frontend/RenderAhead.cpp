#include "frontend/RenderAhead.h"

#include <SDL.h>

namespace frontend {

std::unique_ptr<RenderAhead> RenderAhead::start(SDL_Window* window, void* windowContext) {
    // Leaving the drawing context for the window's must not hand its frame to the driver: that
    // waits for the copy and swap.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RELEASE_BEHAVIOR, SDL_GL_CONTEXT_RELEASE_BEHAVIOR_NONE);
    SDL_GLContext drawing = SDL_GL_CreateContext(window);
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_RELEASE_BEHAVIOR, SDL_GL_CONTEXT_RELEASE_BEHAVIOR_FLUSH);
    GLint release = GL_CONTEXT_RELEASE_BEHAVIOR_FLUSH;
    if (drawing) glGetIntegerv(GL_CONTEXT_RELEASE_BEHAVIOR, &release);
    if (!drawing || release != GL_NONE) {
        SDL_GL_MakeCurrent(window, windowContext);
        if (drawing) SDL_GL_DeleteContext(drawing);
        return nullptr;
    }
    std::unique_ptr<RenderAhead> r(new RenderAhead);
    r->window_ = window;
    r->shown_ = windowContext;
    r->drawing_ = drawing;
    for (std::size_t i = 0; i < 2; ++i) {
        r->colour_[i] = makeTexture();
        r->target_[i] = makeFramebuffer();
    }
    r->depth_ = makeTexture();
    SDL_GL_MakeCurrent(window, windowContext);
    for (GlFramebuffer& f : r->copyFrom_)
        f = makeFramebuffer();
    SDL_GL_MakeCurrent(window, drawing);
    // A driver that cannot draw into these buffers leaves the window to draw directly (the
    // destructor makes the window's context current again).
    r->resize(1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, r->target_[0].get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return nullptr;
    return r;
}

RenderAhead::~RenderAhead() {
    waitForFrameInHand();
    for (std::size_t i = 0; i < 2; ++i) {
        colour_[i].reset();
        target_[i].reset();
    }
    depth_.reset();
    SDL_GL_MakeCurrent(window_, shown_);
    for (GlFramebuffer& f : copyFrom_)
        f.reset();
    SDL_GL_DeleteContext(drawing_);
}

void RenderAhead::waitForFrameInHand() {
    if (!inHand_) return;
    glClientWaitSync(inHand_, 0, GL_TIMEOUT_IGNORED);
    glDeleteSync(inHand_);
    inHand_ = nullptr;
}

FrameTarget RenderAhead::beginFrame(int width, int height) {
    if (width != width_ || height != height_) resize(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target_[current_].get());
    return {width, height, true};
}

void RenderAhead::resize(int width, int height) {
    // The frame in hand is of the old size: shown now, before the colours are made anew.
    if (inHand_) showFrameInHand();
    width_ = width;
    height_ = height;
    auto make = [](GLuint texture, GLint format, int w, int h, GLenum order, GLenum type) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, format, w, h, 0, order, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    };
    make(depth_.get(), GL_DEPTH_COMPONENT24, width, height, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    for (std::size_t i = 0; i < 2; ++i) {
        // An unsized format with the data's order lets the driver keep the window's own order.
        make(colour_[i].get(), GL_RGBA, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV);
        glBindFramebuffer(GL_FRAMEBUFFER, target_[i].get());
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               colour_[i].get(), 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The new storage is made before the window's context reads it.
    glFinish();
    SDL_GL_MakeCurrent(window_, shown_);
    for (std::size_t i = 0; i < 2; ++i) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFrom_[i].get());
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               colour_[i].get(), 0);
    }
    SDL_GL_MakeCurrent(window_, drawing_);
}

void RenderAhead::showFrameInHand() {
    SDL_GL_MakeCurrent(window_, shown_);
    waitForFrameInHand();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFrom_[1 - current_].get());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Rows top first into a window that keeps them so: in GL's terms, turned over.
    glBlitFramebuffer(0, 0, width_, height_, 0, height_, width_, 0, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    SDL_GL_MakeCurrent(window_, drawing_);
}

void RenderAhead::present() {
    // The frame before is shown first, and only then is this one handed over: the copy and
    // the X server's share of the swap then have the cores to themselves, and the game's
    // thread is back at its work for the next frame sooner. (Handing this frame over first
    // drew the room of 1,000 props a tenth slower.)
    if (inHand_) showFrameInHand(); // none before the first frame, nor after a resize
    // The fence hands the frame over; the flush makes sure of it on any driver.
    inHand_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    current_ = 1 - current_;
}

} // namespace frontend
