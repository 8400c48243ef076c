// The tab switcher inside the character panel: one page and one selection marker per tab, tab 1
// selected whenever the switcher opens.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <vector>

class characterSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> panels;       // tab pages
    std::vector<engine::Ref<engine::GameObject>> activeImages; // selection markers, same order

    /// Switches to tab `n` (bound to the tab buttons).
    void Panelbtnpressed(int n);

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<characterSelection>& t);
};
