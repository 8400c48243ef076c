#include "game/characterSelection.h"

#include "engine/registry/Registry.h"
#include "game/ListEntry.h"

#include <algorithm>

namespace {

engine::GameObject* at(const std::vector<engine::Ref<engine::GameObject>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

} // namespace

void characterSelection::onEnable() {
    Panelbtnpressed(1); // the second entry: tab 1
}

void characterSelection::Panelbtnpressed(int n) {
    // A tab number past either list (a button's bad argument) leaves the current tab showing,
    // with one line for the pair, rather than switching every tab off.
    std::size_t tabs = std::min(panels.size(), activeImages.size());
    if (n < 0 || static_cast<std::size_t>(n) >= tabs) {
        logBadIndex(*this, "panels", n, tabs, "the tab is not switched");
        return;
    }
    // Only tabs with both a page and a marker are switched off.
    std::size_t count = std::max(panels.size(), activeImages.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject* page = at(panels, i);
        engine::GameObject* marker = at(activeImages, i);
        if (page && marker) {
            page->setActive(false);
            marker->setActive(false);
        }
    }
    if (engine::GameObject* page = panels[static_cast<std::size_t>(n)].get()) page->setActive(true);
    if (engine::GameObject* marker = activeImages[static_cast<std::size_t>(n)].get())
        marker->setActive(true);
}

void characterSelection::reflect(engine::ComponentBuilder<characterSelection>& t) {
    CRINDLE_FIELD(t, panels);
    CRINDLE_FIELD(t, activeImages);
    CRINDLE_METHOD(t, Panelbtnpressed);
}
