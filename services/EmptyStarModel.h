// One star button of the rating dialog: a click passes the star's number to the dialog.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "services/RateUSManager.h"

class EmptyStarModel : public engine::Component {
public:
    /// The dialog's logic.
    engine::Ref<RateUSManager> manager;
    /// The star's number from 1.
    int currentIndex = 0;

    /// Calls manager.onRateClicked(currentIndex).
    void onRateClicked();

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<EmptyStarModel>& t);

private:
    // The button's click list can only drop all of its listeners, so the listener is added once
    // per button and answers only while this star is active.
    engine::Ref<engine::Button> listenedButton_;
    bool listening_ = false;
};
