#include "frontend/Window.h"

#include "frontend/RasteriserThreads.h"
#include "frontend/RenderAhead.h"

#include <SDL.h>
#include <cstring>
#include <epoxy/gl.h>

namespace frontend {

namespace {

/// Video and the GL driver stay loaded from the first window to the end of the process, as a
/// game's would: a second window does not load the driver again, and what the driver keeps for
/// its life belongs to a library still loaded at exit, which leak checkers can name (an
/// unloaded one they cannot).
void holdVideoForTheProcess() {
    static const bool held =
        SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
}

} // namespace

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    holdVideoForTheProcess();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::unique_ptr<Window> w(new Window);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr; // the destructor closes the window
    }
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers only version " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!w->vsync_) SDL_GL_SetSwapInterval(0);
    // Mesa's software rasteriser: its threads each on a core of their own, and frames drawn
    // ahead of the one shown (RenderAhead), in a window a person sees (SDL's offscreen driver
    // shows nothing, and its tests wait for each frame to be finished).
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer && std::strstr(renderer, "llvmpipe")) {
        spreadRasteriserThreads();
        if (std::strcmp(w->driver(), "x11") == 0)
            w->ahead_ = RenderAhead::start(w->window_, w->context_);
    }
    return w;
}

Window::~Window() {
    ahead_.reset(); // its context goes before the window's
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}
int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
void Window::setSize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}
FrameTarget Window::beginFrame(int width, int height) {
    if (ahead_) return ahead_->beginFrame(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {width, height, false};
}

void Window::swap() {
    if (ahead_)
        ahead_->present();
    else
        SDL_GL_SwapWindow(window_);
}

void Window::toggleFullscreen() {
    bool want = !fullscreen_;
    if (want) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
    fullscreen_ = want;
    // Back to the size it had before: a window manager restores it, but on an X server without
    // one SDL leaves the window covering the screen.
    if (!want && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
}

void Window::setPointerCaptured(bool captured) {
    if (captured == captured_) return;
    // Some drivers (offscreen) have no relative mode; the capture is still remembered, so
    // Esc toggles the same way everywhere.
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
    captured_ = captured;
}

const char* Window::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

} // namespace frontend
