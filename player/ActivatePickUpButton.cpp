/*
 * Ties a button's visibility to the last tagged object that entered, checking each frame that it
 * is still there.
 */
#include "player/ActivatePickUpButton.h"

#include "engine/registry/Registry.h"

void ActivatePickUpButton::onTriggerEnter(engine::GameObject& other) {
    if (!other.compareTag("PickUp")) return;
    if (grab) grab->gameObject().setActive(true);
    // A second item replaces the first, so only the latest is watched.
    shownFor_ = engine::Ref<engine::GameObject>(&other);
    watching_ = true;
}

void ActivatePickUpButton::onTriggerExit(engine::GameObject& /*other*/) {
    hide();
}

void ActivatePickUpButton::update() {
    // hide clears watching_, so this acts once per showing.
    if (watching_ && (!shownFor_ || !shownFor_->activeInHierarchy())) hide();
}

void ActivatePickUpButton::hide() {
    if (grab) grab->gameObject().setActive(false);
    shownFor_ = {};
    watching_ = false;
}

void ActivatePickUpButton::reflect(engine::ComponentBuilder<ActivatePickUpButton>& t) {
    CRINDLE_FIELD(t, grab);
}
