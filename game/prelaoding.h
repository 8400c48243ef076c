// The timed pre-loader: shows its loading panel, then after a few seconds of real time loads
// the scene with build index 1 (the main menu) in place of the current one. The class name's
// spelling is the one scene data uses.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

class prelaoding : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadingpanel;
    float LoadingTime = 2; // seconds of real time

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<prelaoding>& t);

private:
    engine::Routine loadAfterWait();
};
