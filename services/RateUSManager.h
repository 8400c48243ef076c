// The in-game rating dialog: one to five stars, then "Submit" stores the rating, sends the
// rating events and, for four or five stars, asks for the store review prompt.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <vector>

class RateUSManager : public engine::Component {
public:
    /// The filled-star images, one per star, in star order.
    std::vector<engine::Ref<engine::GameObject>> filledStars;
    /// Caption of the dialog's one button.
    engine::Ref<engine::Text> NotNowButtonTxt;
    /// "Not Now" until a star is chosen, then "Submit".
    engine::Ref<engine::Button> NotNowBtn;
    /// The dialog object hidden together with this component's object.
    engine::Ref<engine::GameObject> parentObj;
    /// The number of stars chosen; 0 until a star is clicked.
    int mIndex = 0;

    /// Bound to the star buttons; `index` is the star's number from 1.
    void onRateClicked(int index);
    /// The dialog's button.
    void closeButtonPressed();

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<RateUSManager>& t);
};
