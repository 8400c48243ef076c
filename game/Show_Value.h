// Shows one of the game's stored integers (chosen in the scene) in a text; redrawn when it
// becomes active and whenever a screen that changed the value asks.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Text.h"
#include "game/PlayerPrefsNames.h"

class Show_Value : public engine::Component {
public:
    PlayerPrefsNames showValue = PlayerPrefsNames::unlock_levels; // the scene picks one
    engine::Ref<engine::Text> show_txt;

    void onEnable() override;
    /// Shows the stored value again.
    void SetGameStates();

    static void reflect(engine::ComponentBuilder<Show_Value>& t);
};
