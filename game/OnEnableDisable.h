// Switches a list of objects when the switcher itself is switched: on with it, off with it,
// or (verisa) the other way round.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class OnEnableDisable : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Objects;
    bool isActiveOnEnabele = false;
    bool isDisactiveOnDisable = false;
    /// The objects are off while the switcher is on and on while it is off.
    bool verisa = false;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<OnEnableDisable>& t);

private:
    void setAll(bool active);
};
