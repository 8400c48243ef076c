// Picks the portrait or the landscape variant of a dialog when the dialog opens, by the way the
// screen is turned. The variant not picked is left as it is.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class RateUsOrientationManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> PortraitDialog;
    engine::Ref<engine::GameObject> LandscapeDialog;

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<RateUsOrientationManager>& t);
};
