// A star button of the rating dialog.
#include "services/EmptyStarModel.h"

#include "engine/registry/Registry.h"

// Forwards a click on this object's button, with the star's number, to the rating dialog. Enabling
// and disabling mostly flip listening_, which the one listener checks on every click.
void EmptyStarModel::onEnable() {
    listening_ = true;
    auto* button = gameObject().getComponent<engine::Button>();
    if (!button || listenedButton_.get() == button) return;
    listenedButton_ = button;
    engine::Ref<EmptyStarModel> self(this);
    button->onClick().addListener([self] {
        auto* star = self.get();
        if (star && star->listening_) star->onRateClicked();
    });
}

void EmptyStarModel::onDisable() {
    listening_ = false;
}

void EmptyStarModel::onRateClicked() {
    // With no dialog behind the reference the click is dropped silently.
    if (auto* dialog = manager.get()) dialog->onRateClicked(currentIndex);
}

void EmptyStarModel::reflect(engine::ComponentBuilder<EmptyStarModel>& t) {
    CRINDLE_FIELD(t, manager);
    CRINDLE_FIELD(t, currentIndex);
    CRINDLE_METHOD(t, onRateClicked);
}
