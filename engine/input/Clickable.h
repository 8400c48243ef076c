// What a click on an interface object reaches: the interface's buttons implement it, and the
// front-end's pointer and the scenario runner's `click` call it.
#pragma once

namespace engine {

class Clickable {
public:
    virtual ~Clickable() = default;
    /// Runs the click as a tap by the player would; returns false (and does nothing) when the
    /// element does not take clicks now (not interactable, or its object is inactive).
    virtual bool click() = 0;
};

} // namespace engine
