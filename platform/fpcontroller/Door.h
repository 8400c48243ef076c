// A door that swings open and shut about its own vertical axis when toggled.
//
// What it implements
// - `toggle()`: opens a closed door, closes an open one; the swing of `openAngle` degrees takes
//   `swingTime` seconds of game time, and a toggle in mid-swing turns it back from where it is.
// - A lock: a `locked` door opens only for a player carrying the door key `keyId`; the first
//   such toggle unlocks it for good. A refused toggle logs "Door <path> is locked".
// - The door's colliders swing with it (they follow its transform).
//
// What it leaves out: automatic opening, sounds and animation clips.
#pragma once

#include "engine/object/Component.h"

#include <string>

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class Door : public engine::Component {
public:
    bool isOpen = false;
    float openAngle = 90;
    float swingTime = 1;
    bool locked = false;
    std::string keyId;

    void toggle();
    /// The door's turn from closed, in degrees: 0 closed, `openAngle` fully open.
    float swing() const { return swing_; }

    void start() override;
    void update() override;

    static void reflect(engine::ComponentBuilder<Door>& t);

private:
    void showSwing();

    float closedYaw_ = 0;
    float swing_ = 0;
};

} // namespace platform
