// One whole session of the shipped game in its window, in this process, as a person plays it:
// the window opens on the game's first scene with the sandbox services drawn over it (an ad or a
// form that comes up is closed by a click, as a person would); real clicks on the menus lead
// into care level 1, whose tasks the player does (walking on the stick as the level bots do,
// turning the view through the pointer axes, F and the on-screen button to pick and use); then
// the window is dragged smaller, F11 makes it full screen and back, and it is closed as its
// close button closes it. Under the address and undefined-behaviour sanitizers (scripts/test.sh
// asan) any memory error, undefined behaviour or leak the session causes fails this program.
#include "WindowWorld.h"
#include "app/RegisterTypes.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/ui/UiLayout.h"
#include "frontend/ServiceOverlay.h"
#include "game/LevelModel2.h"
#include "platform/fpcontroller/Door.h"
#include "platform/fpcontroller/FirstPersonCamera.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/sandbox/SandboxServices.h"
#include "scenario/fpcontroller/Aiming.h"
#include "scenario/fpcontroller/PathWalker.h"
#include "tests/platform/TestSupport.h"

#include <SDL.h>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>

namespace test {

namespace {

const std::filesystem::path kSource = CRINDLE_SOURCE_DIR;
// Frames of a thirtieth of a second: the game as a slow machine runs it, and half the frames
// to draw under the sanitizers.
constexpr double kStep = 1.0 / 30;

/// The game's types, before its project is read.
struct GameTypes {
    GameTypes() { registerAllTypes(engine::Registry::global()); }
};

class Session : GameTypes {
public:
    Session()
        : world("Splash", {}, kSource / "content/project.json", [this](engine::Runtime& rt) {
              platform::installSandboxServices(rt, kSource / "content/remote-config.json",
                                               data.path());
          }) {}

    /// One frame; an ad or a form the sandbox services put up is closed or answered by a click.
    void frame() {
        open = world.window->step(kStep) && open;
        const auto& overlay = world.window->overlay();
        if (!overlay.modal()) return;
        using Kind = frontend::OverlayAction::Kind;
        for (const auto& part : overlay.layout().parts)
            for (Kind kind : {Kind::CloseAd, Kind::GiveConsent, Kind::LeaveReview})
                if (part.action.kind == kind) return clickScreen(part.rect.center());
    }
    /// Frames until `done` holds or `seconds` of game time have gone; whether it holds.
    bool until(const std::function<bool()>& done, double seconds) {
        for (double t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void wait(double seconds) {
        until([] { return false; }, seconds);
    }
    bool active(const char* path) {
        engine::GameObject* o = world.find(path);
        return o && o->activeInHierarchy();
    }

    /// What the sandbox services show over the game, for messages.
    std::string overlayParts() {
        std::string out;
        for (const auto& part : world.window->overlay().layout().parts)
            out += "; over the game: \"" + part.text + "\" (" +
                   std::to_string(static_cast<int>(part.action.kind)) + ") at " +
                   std::to_string(part.rect.min.x) + "," + std::to_string(part.rect.min.y) +
                   " size " + std::to_string(part.rect.size.x) + "x" +
                   std::to_string(part.rect.size.y);
        return out;
    }
    /// A real click in the middle of a point of the screen (pixels, origin bottom left).
    void clickScreen(engine::Vector2 p) {
        clickAt(world, static_cast<int>(p.x),
                world.window->window().drawableHeight() - static_cast<int>(p.y));
    }
    /// Does `action` once no ad or form covers the game, until `done` holds (within `seconds`):
    /// an action that an ad coming up just then took is done again once the ad is closed, as a
    /// person would.
    void retry(const std::string& what, const std::function<void()>& action,
               const std::function<bool()>& done, double seconds = 2) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(until([&] { return !world.window->overlay().modal(); }, 15))
                << what << ": the ad never went" << overlayParts();
            action();
            if (::testing::Test::HasFatalFailure() || until(done, seconds)) return;
        }
        FAIL() << what << " did nothing" << overlayParts();
    }
    /// Real clicks on an interface button once it shows, until `done`.
    void clickButton(const char* path, const std::function<bool()>& done) {
        retry(
            std::string("clicking ") + path,
            [&] {
                ASSERT_TRUE(until([&] { return active(path); }, 15)) << path << " never showed";
                auto placement = engine::placeElement(*world.find(path));
                ASSERT_TRUE(placement) << path << " is on no canvas";
                clickScreen(placement->screenRect().center());
            },
            done);
    }
    /// Taps on the on-screen button that shows for what the view is on (Pick or Open), until
    /// `done`.
    void tapControl(const std::function<bool()>& done, double seconds = 2) {
        retry(
            "tapping Pick or Open",
            [&] {
                const char* shown = nullptr;
                ASSERT_TRUE(until(
                    [&] {
                        for (const char* b : {"Canvas/Controls/Pick", "Canvas/Controls/Open"})
                            if (active(b)) shown = b;
                        return shown != nullptr;
                    },
                    3))
                    << "neither Pick nor Open showed";
                auto placement = engine::placeElement(*world.find(shown));
                ASSERT_TRUE(placement);
                clickScreen(placement->screenRect().center());
            },
            done, seconds);
    }
    bool doorOpen(const std::string& door) {
        engine::GameObject* o = world.find(("House/Doors/" + door + "Door").c_str());
        auto* d = o ? o->getComponent<platform::Door>() : nullptr;
        return d && d->isOpen;
    }
    /// Walks to the object at `path` on the stick, along the navigation mesh.
    void walkTo(const char* path, float tolerance) {
        auto* player = world.runtime.findObjectOfType<platform::FirstPersonPlayer>();
        engine::GameObject* target = world.find(path);
        ASSERT_TRUE(player && target) << path;
        scenario::PathWalker bot(world.runtime, *player);
        for (double t = 0;; t += kStep) {
            auto step = bot.steer(target->transform().position(), tolerance, kStep);
            if (step == scenario::PathWalker::Step::Arrived) return;
            ASSERT_NE(step, scenario::PathWalker::Step::Lost) << path << ": " << bot.why();
            ASSERT_LT(t, 30) << "not at " << path << " after 30 s: " << bot.distance() << " off";
            frame();
        }
    }
    /// Turns the view (pointer axes) until its centre is on the object at `path`.
    void aimAt(const char* path) {
        auto* camera = scenario::aimingCamera(world.runtime);
        engine::GameObject* target = world.find(path);
        ASSERT_TRUE(camera && target) << path;
        bool aimed = until(
            [&] {
                engine::Input::setAxis("Mouse X", 0);
                engine::Input::setAxis("Mouse Y", 0);
                if (scenario::aimsAt(*camera, *target)) return true;
                scenario::turnTowards(*camera, *target);
                return false;
            },
            5);
        engine::GameObject* hit = scenario::aimHit(*camera, 1e9f);
        ASSERT_TRUE(aimed) << "could not aim at " << path << "; the view is on "
                           << (hit ? hit->path() : "nothing");
    }
    /// Walks forward on the movement axis for `seconds`.
    void forward(double seconds) {
        engine::Input::setAxis("Vertical", 1);
        wait(seconds);
        engine::Input::setAxis("Vertical", 0);
    }
    int tasksDone() {
        engine::GameObject* tasks = world.find("Level1/Tasks");
        auto* model = tasks ? tasks->getComponent<LevelModel2>() : nullptr;
        return model ? model->task_counter : -1;
    }
    int screenWidth() const { return engine::Application::screenWidth(); }
    int screenHeight() const { return engine::Application::screenHeight(); }

    platform::test::ScratchFolder data;
    WindowWorld world;
    bool open = true;
};

/// How many different colours a picture has (a blank or one-colour frame has one).
std::size_t colours(const frontend::Pixels& p) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < p.rgba.size() && seen.size() < 100; i += 4 * 97)
        seen.insert(p.rgba[i] << 16 | p.rgba[i + 1] << 8 | p.rgba[i + 2]);
    return seen.size();
}

} // namespace

TEST(Session, APlayerPlaysACareLevelResizesGoesFullScreenAndQuits) {
    Session s;
    CRINDLE_NEED_WINDOW(s.world);

    // Through the menus by the mouse, into the first care level.
    for (auto [button, next] : {std::pair{"Canvas/Title/Play", "Canvas/Character"},
                                {"Canvas/Character/Play", "Canvas/Mode"},
                                {"Canvas/Mode/Care", "Canvas/LevelSelection"}})
        ASSERT_NO_FATAL_FAILURE(s.clickButton(button, [&, next = next] { return s.active(next); }));
    ASSERT_NO_FATAL_FAILURE(s.clickButton("Canvas/LevelSelection/Grid/Level1",
                                          [&] { return !s.active("Canvas/LevelSelection"); }));
    ASSERT_TRUE(s.until([&] { return s.active("Level1") && !s.active("Level1/CutScene"); }, 20))
        << "care level 1 did not start; scene \"" << s.world.runtime.scenes().activeSceneName()
        << "\"";

    // Wake the baby in her crib, carry her through two doors to the high chair, find her bib.
    ASSERT_NO_FATAL_FAILURE(s.walkTo("Level1/Marks/BabyMark", 0.2f));
    ASSERT_NO_FATAL_FAILURE(s.aimAt("Level1/Baby"));
    ASSERT_NO_FATAL_FAILURE(s.retry(
        "waking the baby", [&] { pressKey(s.world, "f", SDLK_f, 2); },
        [&] { return s.tasksDone() >= 1; }, 3));
    for (const char* door : {"Nursery", "Kitchen"}) {
        std::string marks = std::string("Level1/Marks/") + door + "Door";
        bool out = std::string(door) == "Nursery";
        ASSERT_NO_FATAL_FAILURE(s.walkTo((marks + (out ? "OutNear" : "InNear")).c_str(), 0.12f));
        ASSERT_NO_FATAL_FAILURE(
            s.aimAt((std::string("House/Doors/") + door + "Door/Panel").c_str()));
        ASSERT_NO_FATAL_FAILURE(s.tapControl([&] { return s.doorOpen(door); }));
        s.wait(1);
        ASSERT_NO_FATAL_FAILURE(s.aimAt((marks + (out ? "OutFar" : "InFar")).c_str()));
        s.forward(0.91);
    }
    ASSERT_NO_FATAL_FAILURE(s.walkTo("Level1/Marks/BabySpotMark", 0.2f));
    ASSERT_NO_FATAL_FAILURE(s.aimAt("Level1/BabySpot"));
    ASSERT_NO_FATAL_FAILURE(s.tapControl([&] { return s.tasksDone() >= 2; }, 4));
    ASSERT_NO_FATAL_FAILURE(s.walkTo("Level1/Marks/BibMark", 0.2f));
    ASSERT_NO_FATAL_FAILURE(s.aimAt("Level1/Bib"));
    ASSERT_NO_FATAL_FAILURE(s.tapControl([&] { return s.active("Canvas/Complete"); }, 5));
    EXPECT_EQ(s.world.runtime.prefs().getInt("unlock_levels", 0), 2);

    // The window dragged smaller: the game's screen and the picture follow.
    resizeWindow(s.world, 960, 540);
    EXPECT_TRUE(s.until([&] { return s.screenWidth() == 960 && s.screenHeight() == 540; }, 3))
        << s.screenWidth() << "x" << s.screenHeight();
    s.world.window->captureNextFrame();
    s.frame();
    EXPECT_EQ(s.world.window->captured().width, 960);
    EXPECT_GT(colours(s.world.window->captured()), 10u) << "the resized picture is blank";

    // F11: full screen over the whole display, and back to the window's size.
    SDL_Rect display{};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(s.world.window->window().sdl()), &display);
    pressKey(s.world, "F11", SDLK_F11, 2);
    EXPECT_TRUE(s.until(
        [&] {
            return s.world.window->window().fullscreen() && s.screenWidth() == display.w &&
                   s.screenHeight() == display.h;
        },
        3))
        << s.screenWidth() << "x" << s.screenHeight() << " on a display of " << display.w << "x"
        << display.h;
    pressKey(s.world, "F11", SDLK_F11, 2);
    EXPECT_TRUE(s.until(
        [&] {
            return !s.world.window->window().fullscreen() && s.screenWidth() == 960 &&
                   s.screenHeight() == 540;
        },
        3))
        << s.screenWidth() << "x" << s.screenHeight();

    // The close button: the game loop ends and everything is put away as at the game's exit.
    ASSERT_TRUE(s.open);
    requestClose(s.world);
    EXPECT_TRUE(s.until([&] { return !s.open; }, 2)) << "the window did not close";
    s.world.runtime.prefs().save();
    EXPECT_EQ(s.world.problems, std::vector<std::string>{});
}

} // namespace test
