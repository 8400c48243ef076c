// A dress picker: steps through dress previews one at a time and puts the chosen one's texture
// on the clothes material (shared: every renderer that wears it shows the change).
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <memory>
#include <vector>

class ClothesSelection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Dresses;
    /// Parallel to Dresses.
    std::vector<std::shared_ptr<engine::Texture>> ChangeClothesTex;
    std::shared_ptr<engine::Material> ChangeClothes;

    void next();
    void previous();
    /// Puts the shown preview's texture on ChangeClothes and closes the picker; reopening it
    /// shows the same preview.
    void select();

    void start() override;

    static void reflect(engine::ComponentBuilder<ClothesSelection>& t);

private:
    /// False, with one error line, when there is no preview to show.
    bool hasPreviews() const;
    void show(bool shown);

    int i = 0;
};
