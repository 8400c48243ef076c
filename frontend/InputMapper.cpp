/*
 * Translates SDL events into calls on the engine's Input and UiPointer, writing each one down as a
 * scenario line first when a recorder is set. Keys, buttons and pointer moves are passed on as
 * handle() meets them, while held movement keys and captured mouse motion are only gathered in
 * held_, lookX_ and lookY_. feedFrame() turns those and the sticks into axes, so it has to run
 * after the frame's events. Mouse and touch share one pointer path, pointerDown, pointerMove and
 * pointerUp.
 */
#include "frontend/InputMapper.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiPointer.h"
#include "frontend/Recorder.h"
#include "frontend/Window.h"

#include <cmath>

namespace frontend {

namespace {

using engine::Input;

/// Pointer motion to axis units, as the desktop's usual mouse axes give them.
constexpr float kMouseAxisPerPixel = 0.1f;
/// A full right-stick tilt turns like this many pixels of mouse motion per frame.
constexpr float kStickLookPixels = 12;
// Tilts below a fifth of the full way count as rest, so a stick that does not settle exactly at
// its centre feeds nothing.
constexpr float kDeadZone = 0.2f;

// SDL gives -32768 to 32767, so a full negative tilt comes out just under -1 and is clamped. What
// passes the dead zone is not rescaled: a reading of 6553 gives 0, 6554 gives about 0.2.
float stick(SDL_GameController* c, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
    return std::fabs(v) < kDeadZone ? 0.0f : std::fmax(-1.0f, std::fmin(1.0f, v));
}

} // namespace

// Letters, digits and F1 to F12 each have consecutive key codes, so the name follows from the
// distance to the first: SDLK_c is 2 past SDLK_a and gives "C", SDLK_F5 is 4 past SDLK_F1 and
// gives "F5".
std::string keyName(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('A' + (k - SDLK_a)));
    if (k >= SDLK_0 && k <= SDLK_9) return "Alpha" + std::to_string(k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return "F" + std::to_string(k - SDLK_F1 + 1);
    switch (k) {
    case SDLK_SPACE:
        return "Space";
    case SDLK_LSHIFT:
        return "LeftShift";
    case SDLK_RSHIFT:
        return "RightShift";
    case SDLK_LCTRL:
        return "LeftControl";
    case SDLK_RCTRL:
        return "RightControl";
    case SDLK_LALT:
        return "LeftAlt";
    case SDLK_RALT:
        return "RightAlt";
    case SDLK_ESCAPE:
        return "Escape";
    case SDLK_RETURN:
        return "Return";
    case SDLK_TAB:
        return "Tab";
    case SDLK_BACKSPACE:
        return "Backspace";
    case SDLK_UP:
        return "UpArrow";
    case SDLK_DOWN:
        return "DownArrow";
    case SDLK_LEFT:
        return "LeftArrow";
    case SDLK_RIGHT:
        return "RightArrow";
    default:
        return "";
    }
}

InputMapper::InputMapper(Window& window) : window_(window) {
    // Failing here is only logged: keyboard, mouse and touch work without the controller
    // subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::Log::trace(std::string("no game controllers: ") + SDL_GetError());
}

InputMapper::~InputMapper() {
    // The controller has to be closed before its subsystem shuts down.
    if (controller_) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

const engine::GameObject* InputMapper::pressed() const {
    return pressed_.get();
}

// With an 800 x 600 window drawn at 1600 x 1200, the point (100, 50) becomes (200, 1100). A window
// size of zero gives a scale of 1 instead of a division by zero.
engine::Vector2 InputMapper::toScreen(float x, float y) const {
    // Window points to drawable pixels (larger on high-density screens), y flipped.
    float sx = window_.width() > 0 ? static_cast<float>(window_.drawableWidth()) /
                                         static_cast<float>(window_.width())
                                   : 1.0f;
    float sy = window_.height() > 0 ? static_cast<float>(window_.drawableHeight()) /
                                          static_cast<float>(window_.height())
                                    : 1.0f;
    return {x * sx, static_cast<float>(window_.drawableHeight()) - y * sy};
}

// Each feeding below does what the scenario command it records does (docs/scenarios.md), so a
// recorded session replays headless exactly.

void InputMapper::key(const std::string& name, bool down) {
    // Keys without an engine name stop here, before a line with no name could be recorded.
    if (name.empty()) return;
    if (recorder_)
        recorder_->input(std::string(down ? "key down " : "key up ") + Recorder::word(name));
    if (down)
        Input::pressKey(name);
    else
        Input::releaseKey(name);
}

void InputMapper::axis(const char* name, float value) {
    if (recorder_) recorder_->input("axis " + Recorder::word(name) + " " + Recorder::number(value));
    Input::setAxis(name, value);
}

void InputMapper::pointerDown(engine::Vector2 p) {
    if (recorder_) recorder_->input("pointer down " + Recorder::point(p));
    // The target is looked up at the press and kept until pointerUp, so pressed() stays the same
    // while the pointer moves.
    pressed_ = engine::UiPointer::clickTarget(p);
    engine::UiPointer::beginDrag(p);
    pointerDown_ = true;
}

void InputMapper::pointerMove(engine::Vector2 p) {
    if (recorder_) recorder_->input("pointer move " + Recorder::point(p));
    Input::movePointer(p);
    // Without a press a move only updates the pointer's place; with one it also drags.
    if (pointerDown_) Input::drag(p);
}

void InputMapper::pointerUp(engine::Vector2 p) {
    // A release can come without its press: a button pressed while the pointer was captured fed
    // only "Mouse0", and the capture may have ended since. Nothing is recorded or released then.
    if (!pointerDown_) return;
    if (recorder_) recorder_->input("pointer up " + Recorder::point(p));
    pointerDown_ = false;
    Input::endDrag(p);
    engine::UiPointer::release(p);
    pressed_ = nullptr;
}

bool InputMapper::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        bool down = e.type == SDL_KEYDOWN;
        // Auto-repeat would otherwise toggle full screen or the capture again and again while the
        // key is held.
        if (down && e.key.repeat) return true;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F11) {
            if (down) window_.toggleFullscreen();
            // Neither the press nor the release of F11 reaches the engine or the recording.
            return true;
        }
        // Escape also goes on to the engine as a key below.
        if (k == SDLK_ESCAPE && down) window_.setPointerCaptured(!window_.pointerCaptured());
        // The order is that of held_, which feedFrame reads by index. W and Up have separate
        // slots, so letting go of one keeps the other's movement.
        const SDL_Keycode moves[8] = {SDLK_w,  SDLK_a,    SDLK_s,    SDLK_d,
                                      SDLK_UP, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT};
        for (int i = 0; i < 8; ++i)
            if (k == moves[i]) held_[i] = down;
        key(keyName(k), down);
        return true;
    }
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches; the finger cases below handle those, so
        // taking both would feed each touch twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        if (window_.pointerCaptured()) {
            lookX_ += static_cast<float>(e.motion.xrel);
            // SDL's y grows downwards, so it is subtracted to make upward motion positive. Several
            // motions in a frame add up until feedFrame.
            lookY_ -= static_cast<float>(e.motion.yrel);
        } else {
            pointerMove(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        key("Mouse0", down);
        // While looking around the pointer is hidden: the button only picks.
        if (window_.pointerCaptured()) return true;
        engine::Vector2 p =
            toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (down)
            pointerDown(p);
        else
            pointerUp(p);
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // The input layer has one pointer: the first finger down drives it.
        auto id = static_cast<long>(e.tfinger.fingerId);
        // SDL gives finger positions as fractions of the window, from the top left: (0.25, 0.25)
        // on a 1600 x 1200 drawable is (400, 900).
        engine::Vector2 p{e.tfinger.x * static_cast<float>(window_.drawableWidth()),
                          (1 - e.tfinger.y) * static_cast<float>(window_.drawableHeight())};
        // A finger_ of -1 means no finger drives the pointer. Further fingers are ignored while
        // one does, and only a new touch can take over after it lifts.
        if (e.type == SDL_FINGERDOWN && finger_ < 0) {
            finger_ = id;
            pointerDown(p);
        } else if (id == finger_ && e.type == SDL_FINGERMOTION) {
            pointerMove(p);
        } else if (id == finger_ && e.type == SDL_FINGERUP) {
            finger_ = -1;
            pointerUp(p);
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (!controller_) {
            // `which` is a device index in this event but an instance id in the removal event,
            // hence the different comparison there.
            controller_ = SDL_GameControllerOpen(e.cdevice.which);
            if (controller_)
                engine::Log::info(std::string("controller: ") +
                                  SDL_GameControllerName(controller_));
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ &&
            e.cdevice.which == SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_))) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            key("Space", down);
            break;
        case SDL_CONTROLLER_BUTTON_B:
            key("C", down);
            break;
        case SDL_CONTROLLER_BUTTON_X:
            key("F", down);
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            key("LeftShift", down);
            break;
        case SDL_CONTROLLER_BUTTON_START:
            key("Escape", down);
            break;
        default:
            break;
        }
        return true;
    }
    default:
        return true;
    }
}

void InputMapper::feedFrame() {
    // Opposite keys cancel out, and two keys for the same direction count once: D with Left gives
    // 0, D with Right gives 1.
    float h = static_cast<float>((held_[3] || held_[7]) - (held_[1] || held_[5]));
    float v = static_cast<float>((held_[0] || held_[4]) - (held_[2] || held_[6]));
    float lx = lookX_, ly = lookY_;
    if (controller_) {
        float sh = stick(controller_, SDL_CONTROLLER_AXIS_LEFTX);
        // SDL's stick axes are positive downwards, so the sign is turned to make pushing forward
        // positive.
        float sv = -stick(controller_, SDL_CONTROLLER_AXIS_LEFTY);
        // A tilted stick replaces the keys on both axes: pushed only sideways, it sets v to 0 even
        // with W held.
        if (sh != 0 || sv != 0) {
            h = sh;
            v = sv;
        }
        // The stick adds to the mouse's motion; a full tilt alone gives 12 * 0.1 = 1.2 on the
        // axis.
        lx += stick(controller_, SDL_CONTROLLER_AXIS_RIGHTX) * kStickLookPixels;
        ly -= stick(controller_, SDL_CONTROLLER_AXIS_RIGHTY) * kStickLookPixels;
    }
    // Only changes are fed, so an on-screen stick's axes are not overwritten every frame.
    if (h != lastH_) axis("Horizontal", h);
    if (v != lastV_) axis("Vertical", v);
    lastH_ = h;
    lastV_ = v;
    // After the last motion one more frame is fed, with zeros, so the axes do not stay at their
    // last value. A move of 30 pixels feeds 3, the next still frame 0, and later ones nothing.
    if (lx != 0 || ly != 0 || lookFed_) {
        axis("Mouse X", lx * kMouseAxisPerPixel);
        axis("Mouse Y", ly * kMouseAxisPerPixel);
        lookFed_ = lx != 0 || ly != 0;
    }
    lookX_ = lookY_ = 0;
}

} // namespace frontend
