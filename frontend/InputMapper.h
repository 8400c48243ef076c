// Desktop input into the engine's input layer, the one scenario files drive: keys by the
// engine's names (W, LeftShift, Space, Escape, ...), WASD and the arrows as the "Horizontal"
// and "Vertical" axes, mouse motion as "Mouse X" and "Mouse Y" while the pointer is captured
// (Esc toggles the capture), the left button on the interface through UiPointer (the same
// hit-testing as headless taps) and as the key "Mouse0", SDL finger events as the touch
// layer's drags and taps, and a game controller (left stick walks, right stick looks, A jumps,
// B crouches, X picks, the left shoulder runs, Start is Escape). F11 toggles full screen.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

#include <SDL.h>
#include <string>

namespace frontend {

class Recorder;
class Window;

/// The engine's name for a key ("A", "Alpha1", "LeftShift", "Space", "UpArrow", "F1", ...);
/// empty for keys the game has no name for.
std::string keyName(SDL_Keycode key);

class InputMapper {
public:
    explicit InputMapper(Window& window);
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    /// Feeds one event; returns false for a request to close the window.
    bool handle(const SDL_Event& e);
    /// Once a frame, after the events: the axes made of this frame's keys, motion and sticks.
    void feedFrame();
    /// The interface element the pointer holds down, for the pressed look.
    const engine::GameObject* pressed() const;
    /// Screen pixels (origin bottom left) of a point in window coordinates.
    engine::Vector2 toScreen(float x, float y) const;
    /// Everything fed from now on is also written down as scenario lines (null: nothing is).
    void setRecorder(Recorder* recorder) { recorder_ = recorder; }

private:
    void pointerDown(engine::Vector2 p);
    void pointerUp(engine::Vector2 p);
    void pointerMove(engine::Vector2 p);
    void key(const std::string& name, bool down);
    void axis(const char* name, float value);
    void updateMoveAxes();

    Window& window_;
    bool held_[8] = {}; // W A S D Up Left Down Right
    float lookX_ = 0, lookY_ = 0;
    bool lookFed_ = false;
    bool pointerDown_ = false;
    long finger_ = -1;
    float lastH_ = 0, lastV_ = 0;
    engine::Ref<engine::GameObject> pressed_;
    SDL_GameController* controller_ = nullptr;
    Recorder* recorder_ = nullptr;
};

} // namespace frontend
