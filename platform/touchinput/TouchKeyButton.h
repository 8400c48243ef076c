// An on-screen button that stands for a key: held while the button is held (`press` and
// `release`), or tapped by a click, which holds the key for exactly one frame. Beside an
// interface Button it follows that button's press and release by itself, so a scene needs no
// event wiring; the click that ends such a press is the same touch and presses nothing more.
// The pick button is one with the key "F". Like all fed input, the key changes from the frame
// after the call.
//
// What it leaves out: the button's look; it is a component beside the interface button.
#pragma once

#include "engine/input/Clickable.h"
#include "engine/object/Component.h"

#include <string>

namespace engine {
template <class T> class ComponentBuilder;
}

namespace platform {

class TouchKeyButton : public engine::Component, public engine::Clickable {
public:
    std::string key = "F";

    void press();
    void release();
    /// A tap: the key goes down in the next frame and up in the frame after.
    bool click() override;

    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<TouchKeyButton>& t);

private:
    void followButton();
    void releaseFromButton();

    bool following_ = false; // listening to the Button beside it
    bool held_ = false;
    bool releaseAfterTap_ = false;
    bool releasedByButton_ = false; // the Button's release came this frame; its click follows
};

} // namespace platform
