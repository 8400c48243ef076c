// An interface button: when interactable (itself and every group above it) and active, a click
// invokes its event list; a press and its release invoke theirs, which on-screen controls use to
// hold something down. Its touch area is the Image on the same object.
#pragma once

#include "engine/input/Clickable.h"
#include "engine/input/PressHandler.h"
#include "engine/object/Component.h"
#include "engine/registry/EventList.h"

namespace engine {

template <class T> class ComponentBuilder;
class Image;

class Button : public Component, public Clickable, public PressHandler {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    /// Interactable itself and not switched off by a group above it.
    bool isInteractable() const;

    EventList& onClick() { return onClick_; }
    const EventList& onClick() const { return onClick_; }
    EventList& onPress() { return onPress_; }
    EventList& onRelease() { return onRelease_; }

    /// The Image on the button's object (its touch area), null when there is none.
    Image* image() const;

    /// Invokes onClick if the button is interactable, enabled and its object active; returns
    /// whether it did.
    bool click() override;
    /// A press on a button that takes clicks invokes onPress; its release invokes onRelease
    /// even if the button was switched off meanwhile, so nothing stays held down.
    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;

    static void reflect(ComponentBuilder<Button>& t);

private:
    bool interactable_ = true;
    EventList onClick_;
    EventList onPress_;
    EventList onRelease_;
    bool pressed_ = false; // a press reached onPress and its release has not come yet
};

} // namespace engine
