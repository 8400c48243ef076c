/*
 * Keeps the whole state of the picker in one index: start shows the preview it names, next and
 * previous hide that preview, move the index with wrap-around and show the new one, and select
 * looks up the texture at the same position. Each step hides before it moves, so between calls the
 * index has to name the visible preview.
 */
#include "looks/ClothesSelection.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

#include <string>

void ClothesSelection::start() {
    if (hasPreviews()) show(true);
}

void ClothesSelection::next() {
    if (!hasPreviews()) return;
    show(false);
    ++i;
    if (i >= static_cast<int>(Dresses.size())) i = 0;
    show(true);
}

void ClothesSelection::previous() {
    if (!hasPreviews()) return;
    show(false);
    // With three previews, stepping back from 0 gives 3 - 1 = 2.
    if (i <= 0)
        i = static_cast<int>(Dresses.size()) - 1;
    else
        --i;
    show(true);
}

void ClothesSelection::select() {
    if (static_cast<std::size_t>(i) < ChangeClothesTex.size()) {
        if (ChangeClothes)
            ChangeClothes->setTexture(engine::Material::kMainTexture,
                                      ChangeClothesTex[static_cast<std::size_t>(i)]);
    } else {
        engine::Log::error(describe() + ": preview " + std::to_string(i) + " has no texture in " +
                           "ChangeClothesTex (" + std::to_string(ChangeClothesTex.size()) +
                           " entries); the clothes keep theirs (give one texture per preview)");
    }
    // The picker closes even when no texture was applied.
    gameObject().setActive(false);
}

bool ClothesSelection::hasPreviews() const {
    if (!Dresses.empty()) return true;
    engine::Log::error(describe() + ": Dresses is empty; there is no preview to show");
    return false;
}

// Indexes Dresses unchecked, so callers go through hasPreviews first.
void ClothesSelection::show(bool shown) {
    if (engine::GameObject* o = Dresses[static_cast<std::size_t>(i)].get()) o->setActive(shown);
}

void ClothesSelection::reflect(engine::ComponentBuilder<ClothesSelection>& t) {
    CRINDLE_FIELD(t, Dresses);
    CRINDLE_FIELD(t, ChangeClothesTex);
    CRINDLE_FIELD(t, ChangeClothes);
    CRINDLE_METHOD(t, next);
    CRINDLE_METHOD(t, previous);
    CRINDLE_METHOD(t, select);
}
