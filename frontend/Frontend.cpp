#include "frontend/Frontend.h"

#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "frontend/FrameStats.h"
#include "frontend/InputMapper.h"
#include "frontend/Recorder.h"
#include "frontend/Resources.h"
#include "frontend/Screenshot.h"
#include "frontend/ServiceOverlay.h"
#include "frontend/UiRenderer.h"
#include "frontend/audio/SceneSound.h"

#include <chrono>
#include <cstring>
#include <epoxy/gl.h>
#include <ostream>
#include <thread>

namespace frontend {

Frontend::Frontend(engine::Runtime& runtime, const WindowRun& run)
    : runtime_(runtime), options_(run) {}

std::unique_ptr<Frontend> Frontend::open(engine::Runtime& runtime, const WindowRun& run,
                                         std::string& error) {
    std::unique_ptr<Frontend> f(new Frontend(runtime, run));
    Window::Options w = run.window;
    if (run.uncapped) w.vsync = false;
    f->window_ = Window::open(w, error);
    if (!f->window_) return nullptr;
    f->resources_ = std::make_unique<Resources>(run.contentRoot);
    f->scene_ = std::make_unique<SceneRenderer>(*f->resources_);
    f->ui_ = std::make_unique<UiRenderer>(*f->resources_);
    if (!f->scene_->init(error) ||
        !f->ui_->init(error, run.font.empty() ? UiRenderer::defaultFont() : run.font)) {
        error = "the OpenGL driver refused the shaders: " + error;
        return nullptr;
    }
    // A window that only shows takes no input (nor looks for controllers) and plays no sound.
    if (!run.showOnly) {
        f->input_ = std::make_unique<InputMapper>(*f->window_);
        f->input_->setRecorder(run.recorder);
        f->sound_ = WindowSound::open();
    }
    f->overlay_ = std::make_unique<ServiceOverlay>();
    if (Recorder* recorder = run.showOnly ? nullptr : run.recorder)
        f->overlay_->onAnswer(
            [recorder](const platform::PersonChoice& choice) { recorder->answered(choice); });
    // Drawing comes after lateUpdate, before the end of the frame's destructions.
    f->drawHook_ = runtime.addFrameHook(engine::FramePhase::Draw, [p = f.get()] {
        if (p->options_.showOnly)
            p->show();
        else
            p->draw();
    });
    return f;
}

Frontend::~Frontend() {
    if (engine::Runtime::currentOrNull() == &runtime_) {
        if (drawHook_ >= 0) runtime_.removeFrameHook(drawHook_);
        // Nobody is left to close an ad or answer a form: the sandboxes decide again.
        if (overlay_) overlay_->detach();
    }
    sound_.reset();
    // GL objects go while their context still exists.
    overlay_.reset();
    input_.reset();
    ui_.reset();
    scene_.reset();
    resources_.reset();
    window_.reset();
}

void Frontend::draw() {
    target_ = window_->beginFrame(width_, height_);
    figures_ = scene_->draw(target_);
    ui_->setPressed(input_ ? input_->pressed() : nullptr);
    figures_.drawCalls += ui_->draw(target_);
    float dp = window_->width() > 0 ? static_cast<float>(window_->drawableWidth()) /
                                          static_cast<float>(window_->width())
                                    : 1.0f;
    figures_.drawCalls += overlay_->draw(*ui_, target_, dp);
    drew_ = true;
}

bool Frontend::overlayTakes(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        if (window_->pointerCaptured()) return overlay_->modal();
        engine::Vector2 p =
            input_->toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        return e.type == SDL_MOUSEBUTTONDOWN ? overlay_->press(p) : overlay_->release(p);
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP: {
        engine::Vector2 p{e.tfinger.x * static_cast<float>(window_->drawableWidth()),
                          (1 - e.tfinger.y) * static_cast<float>(window_->drawableHeight())};
        return e.type == SDL_FINGERDOWN ? overlay_->press(p) : overlay_->release(p);
    }
    case SDL_KEYDOWN:
        // A full-screen ad or a panel has the keyboard too; releases still reach the game, so
        // no key stays held. Full screen can always be toggled.
        return overlay_->modal() && e.key.keysym.sym != SDLK_F11;
    default:
        return false;
    }
}

void Frontend::show() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    int w = engine::Application::screenWidth(), h = engine::Application::screenHeight();
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
        window_->setSize(w, h);
        width_ = w;
        height_ = h;
    }
    draw();
    window_->swap();
}

bool Frontend::step(double realDelta) {
    bool open = true;
    overlay_->attach();
    // An ad or a panel needs the pointer to be clicked away.
    if (overlay_->modal() && window_->pointerCaptured()) window_->setPointerCaptured(false);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The overlay's clicks reach the recording as the choices they made.
        if (e.type != SDL_QUIT && overlayTakes(e)) continue;
        open = input_->handle(e) && open;
    }
    input_->feedFrame();
    int w = window_->drawableWidth(), h = window_->drawableHeight();
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
        width_ = w;
        height_ = h;
        engine::Application::setScreenSize(w, h);
        if (options_.recorder) options_.recorder->screen(w, h);
    }
    if (options_.recorder) realDelta = options_.recorder->frame(realDelta);
    drew_ = false;
    runtime_.frame(realDelta);
    if (options_.recorder) options_.recorder->frameDone(runtime_);
    if (!drew_) draw(); // a runtime torn down mid-frame still leaves a picture
    if (sound_) sound_->update(runtime_, realDelta);
    if (capture_) {
        captured_ = readPixels(width_, height_, target_.topDown);
        capture_ = false;
    }
    window_->swap();
    // The offscreen driver's swaps return at once: wait for the frame to be finished so that
    // frame times measure the drawing.
    if (std::strcmp(window_->driver(), "offscreen") == 0) glFinish();
    return open;
}

int Frontend::run(std::ostream& out) {
    using Clock = std::chrono::steady_clock;
    FrameStats stats;
    auto last = Clock::now();
    double real = 1.0 / 60.0; // the first frame's step, as headless
    for (long n = 1;; ++n) {
        auto start = Clock::now();
        bool lastFrame = options_.frames > 0 && n >= options_.frames;
        if (lastFrame && options_.screenshot) captureNextFrame();
        bool open = step(options_.fixedStep.value_or(real));
        if (n > 1) stats.add(real, figures_.drawCalls, figures_.triangles, figures_.shadowDraws);
        if (!open || lastFrame) break;
        if (!options_.uncapped) {
            int target = engine::Application::targetFrameRate();
            double period = 1.0 / (target > 0 ? target : 60);
            // Vsync paces at the display's rate; sleep makes up for a slower target or none.
            auto due = start + std::chrono::duration<double>(period);
            if (Clock::now() < due) std::this_thread::sleep_until(due);
        }
        auto now = Clock::now();
        real = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    int code = 0;
    if (options_.screenshot) {
        std::string error;
        if (captured_.rgba.empty()) captured_ = readPixels(width_, height_, target_.topDown);
        if (!writePng(*options_.screenshot, captured_, error)) {
            engine::Log::error("screenshot: " + error);
            code = 1;
        }
    }
    if (options_.fps) out << stats.report();
    return code;
}

} // namespace frontend
