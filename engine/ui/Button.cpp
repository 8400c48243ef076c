/*
 * Gates a button's events on its own switch, the groups above it and its active state, tested
 * afresh at each click or press. A release is tested only against pressed_, which an accepted
 * press sets.
 */
#include "engine/ui/Button.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

Image* Button::image() const {
    return gameObject().getComponent<Image>();
}

bool Button::isInteractable() const {
    return interactable_ && CanvasGroup::combinedInteractable(gameObject());
}

bool Button::click() {
    if (!isInteractable() || !isActiveAndEnabled()) return false;
    onClick_.invoke();
    return true;
}

void Button::onPointerDown(const PointerEventData&) {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    pressed_ = true;
    onPress_.invoke();
}

void Button::onPointerUp(const PointerEventData&) {
    if (!pressed_) return;
    // Cleared before the listeners run, so a release arriving from inside onRelease_ finds nothing
    // held.
    pressed_ = false;
    onRelease_.invoke();
}

void Button::reflect(ComponentBuilder<Button>& t) {
    t.field("interactable", &Button::interactable_);
    t.field("onClick", &Button::onClick_);
    t.field("onPress", &Button::onPress_);
    t.field("onRelease", &Button::onRelease_);
}

} // namespace engine
