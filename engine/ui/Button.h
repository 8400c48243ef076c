// An interface button: when interactable and active, a click invokes its event list. Its
// touch area is the Image on the same object.
#pragma once

#include "engine/input/Clickable.h"
#include "engine/object/Component.h"
#include "engine/registry/EventList.h"

namespace engine {

template <class T> class ComponentBuilder;
class Image;

class Button : public Component, public Clickable {
public:
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    EventList& onClick() { return onClick_; }
    const EventList& onClick() const { return onClick_; }

    /// The Image on the button's object (its touch area), null when there is none.
    Image* image() const;

    /// Invokes onClick if the button is interactable, enabled and its object active; returns
    /// whether it did.
    bool click() override;

    static void reflect(ComponentBuilder<Button>& t);

private:
    bool interactable_ = true;
    EventList onClick_;
};

} // namespace engine
