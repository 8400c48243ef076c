// Tests under a real X server: this program starts Xvfb (when it is installed) before any test
// and points SDL at it, so every window test runs in a real window that xdotool can click and
// type into. Without Xvfb the window tests run on SDL's offscreen driver and the xdotool tests
// are skipped, with the reason.
#include "WindowWorld.h"
#include "app/LeakCheck.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Application.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#ifdef CRINDLE_TEST_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

extern char** environ;

namespace test {

namespace {

bool g_xvfb = false;

bool onPath(const char* tool) {
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(':', start);
        std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

pid_t spawn(std::vector<std::string> args, posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

/// The GL driver stays loaded for the whole program, as it would in the game: the allocations
/// it keeps for its life are then seen as its own (lsan.supp) rather than as ones of a library
/// already unloaded, which no suppression can name.
void holdGlDriver() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
}

class Xvfb : public ::testing::Environment {
public:
    void SetUp() override {
        startServer();
        holdGlDriver();
    }
    void startServer() {
        if (!onPath("Xvfb")) {
            std::fprintf(stderr, "frontend_tests: Xvfb is not installed; window tests use SDL's "
                                 "offscreen driver and the xdotool tests are skipped\n");
            return;
        }
        // Xvfb picks a free display itself and writes its number to the pipe.
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24",
                      "-nolisten", "tcp", "-noreset"},
                     &actions);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) {
            std::fprintf(stderr,
                         "frontend_tests: Xvfb did not start; using the offscreen driver\n");
            TearDown();
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        g_xvfb = true;
    }
    void TearDown() override {
        // Every window is closed by now: the leaks are counted here, not in the exit handlers.
        app::checkLeaksBeforeExit();
        stopServer();
    }
    void stopServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        g_xvfb = false;
    }

private:
    pid_t pid_ = -1;
};

[[maybe_unused]] auto* g_env = ::testing::AddGlobalTestEnvironment(new Xvfb);

/// Runs xdotool with `args` while the world keeps drawing frames of 1/60 s (the window must
/// answer the X server meanwhile); then `after` more frames for the input to arrive.
void xdotool(WindowWorld& world, const std::vector<std::string>& args, int after = 5) {
    std::vector<std::string> all{"xdotool"};
    all.insert(all.end(), args.begin(), args.end());
    pid_t pid = spawn(all);
    ASSERT_GT(pid, 0);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "xdotool did not finish";
        world.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "xdotool failed";
    world.frames(after);
}

#define CRINDLE_NEED_XDOTOOL(world)                                                                \
    CRINDLE_NEED_WINDOW(world);                                                                    \
    if (!underXvfb() || !onPath("xdotool"))                                                        \
    GTEST_SKIP() << "needs Xvfb and xdotool (scripts/install-deps.sh installs them)"

} // namespace

bool underXvfb() {
    return g_xvfb;
}

void clickAt(WindowWorld& world, int x, int y) {
    if (underXvfb() && onPath("xdotool")) {
        // Without a window manager the window stays where it is put: at the top left.
        xdotool(world, {"search", "--sync", "--name", "Crindle test", "windowmove", "0", "0"}, 1);
        xdotool(world, {"mousemove", std::to_string(x), std::to_string(y), "click", "1"}, 3);
        return;
    }
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(world.window->window().sdl());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        // A finger or a button is held for a frame at least, as a person's click is.
        world.frames(1);
    }
    world.frames(2);
}

namespace {

/// Puts the window at the top left of the screen and the pointer over it: without a window
/// manager the keyboard follows the pointer.
void pointAtWindow(WindowWorld& world) {
    xdotool(world, {"search", "--sync", "--name", "Crindle test", "windowmove", "0", "0"}, 1);
    frontend::Window& w = world.window->window();
    xdotool(world, {"mousemove", std::to_string(w.width() / 2), std::to_string(w.height() / 2)}, 1);
}

void pushKey(WindowWorld& world, SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(world.window->window().sdl());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}

} // namespace

void pressKey(WindowWorld& world, const char* xdoName, SDL_Keycode key, int frames) {
    if (underXvfb() && onPath("xdotool")) {
        pointAtWindow(world);
        xdotool(world, {"keydown", xdoName}, frames);
        xdotool(world, {"keyup", xdoName}, 3);
        return;
    }
    pushKey(world, key, true);
    world.frames(frames);
    pushKey(world, key, false);
    world.frames(3);
}

void resizeWindow(WindowWorld& world, int width, int height) {
    if (underXvfb() && onPath("xdotool")) {
        xdotool(world, {"search", "--sync", "--name", "Crindle test", "windowsize",
                        std::to_string(width), std::to_string(height)});
        return;
    }
    SDL_SetWindowSize(world.window->window().sdl(), width, height);
    world.frames(5);
}

void requestClose([[maybe_unused]] WindowWorld& world) {
#ifdef CRINDLE_TEST_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (underXvfb() && SDL_GetWindowWMInfo(world.window->window().sdl(), &info) &&
        info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = info.info.x11.window;
        e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, info.info.x11.window, False, NoEventMask, &e);
        XFlush(display);
        return;
    }
#endif
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

TEST(Xvfb, AMouseClickOnTheMenuButtonChangesTheScene) {
    WindowWorld world("Room");
    CRINDLE_NEED_XDOTOOL(world);
    world.frames(3);
    ASSERT_TRUE(world.find("Canvas/Menu")->activeSelf());
    // Start sits 10 canvas units above the middle of a 1280x720 window at the top left of
    // the screen (no window manager places it elsewhere).
    xdotool(world, {"search", "--sync", "--name", "Crindle test", "windowmove", "0", "0"});
    xdotool(world, {"mousemove", "640", "350", "click", "1"});
    EXPECT_FALSE(world.find("Canvas/Menu")->activeSelf());
    EXPECT_TRUE(world.find("Gift")->activeSelf());
}

TEST(Xvfb, HoldingWMovesThePlayerForward) {
    WindowWorld world("Walk");
    CRINDLE_NEED_XDOTOOL(world);
    world.frames(3);
    engine::GameObject* player = world.find("Player");
    ASSERT_NE(player, nullptr);
    float z0 = player->transform().position().z;
    // The pointer goes over the window first: without a window manager the keyboard follows it.
    xdotool(world, {"search", "--sync", "--name", "Crindle test", "windowmove", "0", "0"});
    // Held until the player has walked half a metre (or 10 s of frames): how many frames a
    // real half second holds depends on how busy the machine is, the walk itself does not.
    xdotool(world, {"mousemove", "640", "360", "keydown", "w"});
    for (int i = 0; i < 600 && player->transform().position().z - z0 <= 0.5f; ++i)
        world.frames(1);
    xdotool(world, {"keyup", "w"});
    float moved = player->transform().position().z - z0;
    EXPECT_GT(moved, 0.5f) << "the player walked " << moved;
    EXPECT_NEAR(player->transform().position().x, 0, 0.05f);
}

#ifdef CRINDLE_TEST_X11
/// What the X server shows in the window, top row first, as the game's screenshots are.
frontend::Pixels windowImage(WindowWorld& world) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    frontend::Pixels p;
    if (!SDL_GetWindowWMInfo(world.window->window().sdl(), &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return p;
    frontend::Window& w = world.window->window();
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0,
                              static_cast<unsigned>(w.drawableWidth()),
                              static_cast<unsigned>(w.drawableHeight()), AllPlanes, ZPixmap);
    if (!image) return p;
    p.width = image->width;
    p.height = image->height;
    p.rgba.resize(static_cast<std::size_t>(p.width * p.height * 4));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            unsigned long v = XGetPixel(image, x, y);
            unsigned char* px = p.rgba.data() + (static_cast<std::size_t>(y) * p.width + x) * 4;
            px[0] = static_cast<unsigned char>(v >> 16);
            px[1] = static_cast<unsigned char>(v >> 8);
            px[2] = static_cast<unsigned char>(v);
            px[3] = 255;
        }
    XDestroyImage(image);
    return p;
}

TEST(Xvfb, OnASoftwareRasteriserTheWindowShowsEachFrameOneFrameLaterAsItWasDrawn) {
    WindowWorld world("Room");
    CRINDLE_NEED_WINDOW(world);
    if (!underXvfb()) GTEST_SKIP() << "needs Xvfb (scripts/install-deps.sh installs it)";
    if (!world.window->window().drawsAhead())
        GTEST_SKIP() << "frames are drawn ahead only on Mesa's software rasteriser";
    world.frames(3);
    // Frame k with the menu, frame k + 1 without, each read back as it was drawn. A read
    // hands its frame to the driver at once, before the frame ahead of it is shown.
    const frontend::Pixels withMenu = world.shot();
    world.find("Canvas/Menu")->setActive(false);
    const frontend::Pixels without = world.shot();
    ASSERT_FALSE(withMenu.rgba == without.rgba) << "the menu made no difference";
    // After frame k + 1's swap the window shows frame k, to the pixel (the copy is the frame's
    // own bytes, top row first); after the next swap, frame k + 1.
    EXPECT_TRUE(windowImage(world).rgba == withMenu.rgba);
    world.frames(1);
    EXPECT_TRUE(windowImage(world).rgba == without.rgba);
}
#endif

} // namespace test
