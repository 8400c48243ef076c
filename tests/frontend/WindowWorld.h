// A runtime with a project loaded (the window fixture project, tests/fixtures/window, unless
// another is named) and a front-end drawing it, for tests that need a real GL context. When no
// context can be had the test is skipped with the reason.
#pragma once

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/ProjectFiles.h"
#include "frontend/Frontend.h"
#include "platform/fpcontroller/FpControllerTypes.h"

#include <SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace test {

/// Whether the tests run under the Xvfb server this program started (xdotool reaches it).
bool underXvfb();

inline const std::filesystem::path& fixtureProject() {
    static const std::filesystem::path p =
        std::filesystem::path(CRINDLE_SOURCE_DIR) / "tests/fixtures/window/project.json";
    return p;
}

class WindowWorld {
public:
    /// Loads `scene` of `project`; `beforeLoad` runs once the project is installed, before the
    /// scene loads (as the game installs its services before its first scene).
    explicit WindowWorld(const std::string& scene, frontend::WindowRun run = {},
                         const std::filesystem::path& project = fixtureProject(),
                         const std::function<void(engine::Runtime&)>& beforeLoad = {}) {
        static bool registered = [] {
            engine::registerEngineTypes(engine::Registry::global());
            engine::registerPhysicsTypes(engine::Registry::global());
            platform::registerFpControllerTypes(engine::Registry::global());
            return true;
        }();
        (void)registered;
        logToken_ = engine::Log::addListener([this](const engine::LogRecord& r) {
            if (r.level >= engine::LogLevel::Warning) problems.push_back(r.text);
        });
        std::string error;
        auto read = engine::readProject(project, error);
        if (!read) {
            ADD_FAILURE() << error;
            return;
        }
        engine::installProject(*read, runtime);
        if (beforeLoad) beforeLoad(runtime);
        runtime.scenes().loadScene(scene);
        run.window.title = "Crindle test";
        run.contentRoot = project.parent_path();
        window = frontend::Frontend::open(runtime, run, error);
        if (!window) skipReason = "no GL 3.3 context here (" + error + ")";
    }
    ~WindowWorld() {
        window.reset();
        engine::Log::removeListener(logToken_);
    }

    /// Steps `n` frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            window->step(1.0 / 60);
    }
    /// One frame, read back.
    const frontend::Pixels& shot() {
        window->captureNextFrame();
        window->step(1.0 / 60);
        return window->captured();
    }
    engine::GameObject* find(const char* path) { return runtime.findByPath(path, true); }

    engine::Runtime runtime;
    std::unique_ptr<frontend::Frontend> window;
    std::string skipReason;
    std::vector<std::string> problems; // warnings and errors logged meanwhile

private:
    int logToken_ = -1;
};

/// A left click at (x, y) of the window (from its top left): sent with xdotool under Xvfb,
/// else put in the window's event queue; then a few frames for it to arrive.
void clickAt(WindowWorld& world, int x, int y);
/// A key held for `frames` frames: typed with xdotool (`xdoName`, its X name) under Xvfb,
/// else put in the window's event queue.
void pressKey(WindowWorld& world, const char* xdoName, SDL_Keycode key, int frames = 3);
/// The window made `width` x `height` points as a person drags its edge: by the X server
/// under Xvfb (xdotool), else through SDL.
void resizeWindow(WindowWorld& world, int width, int height);
/// The request to close the window that a person's click on its close button makes: the
/// window manager's WM_DELETE_WINDOW message under Xvfb, else SDL's quit event.
void requestClose(WindowWorld& world);

#define CRINDLE_NEED_WINDOW(world)                                                                 \
    if (!(world).window) GTEST_SKIP() << (world).skipReason

/// The pixel at (x, y) from the top left.
struct Rgb {
    int r, g, b;
};
inline Rgb pixel(const frontend::Pixels& p, int x, int y) {
    const unsigned char* px = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {px[0], px[1], px[2]};
}

} // namespace test
