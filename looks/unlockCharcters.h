// A look card: one numbered item of a look set (skin tone, diaper, hair or dress). A locked card
// sells its item for coins from the wallet and can preview it; an unlocked card applies it.
// Leaving the cards puts back what a preview changed. ("Charcters" is kept as the scenes spell
// it.)
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "game/PlayerPrefsNames.h"

#include <memory>
#include <string>
#include <vector>

class unlockCharcters : public engine::Component {
public:
    /// The set: Skin, Diaper, Hair or Dress.
    PlayerPrefsNames BodyName = PlayerPrefsNames::Skin;
    /// The item number within the set, from 1.
    int charcterNo = 1;
    engine::Ref<engine::GameObject> unlockPanel;
    engine::Ref<engine::GameObject> lockedPanel;
    /// The not-enough-coins panel, opened when the wallet is short.
    engine::Ref<engine::GameObject> notEnoughPanel;
    /// Dress sets only: the materials that take this dress, and the texture for each.
    std::vector<std::shared_ptr<engine::Material>> setMaterial;
    std::vector<std::shared_ptr<engine::Texture>> setTextures;

    /// Buys the item with coins from the wallet ("Fider") and applies it.
    void buybtnpressed();
    /// Applies the unlocked item, with a click.
    void TextuerMatSelection();
    /// Previews the item without storing anything; leaving the cards puts the look back.
    void checkMaterial();

    /// The lock state: unlockPanel while the item's flag (Skin3, Dress4, ...) reads 1, else
    /// lockedPanel.
    void unlockchachter();
    /// Applies the item and stores the choice.
    void setMatertialTexuter();
    /// Puts back what this card's previews changed: the stored choice, the stored
    /// diaper-or-pyjamas switch, the dress materials' textures from before the preview.
    void ResetTexutre();

    /// Coins item n costs: 10 per item after the first, except item 4, which costs 40.
    static int priceOf(int itemNo);
    int price() const { return priceOf(charcterNo); }
    /// The item's unlock flag key ("Hair3").
    std::string unlockKey() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(engine::ComponentBuilder<unlockCharcters>& t);

private:
    /// Entry j of setMaterial has a material and a texture; else one error line.
    bool dressEntryUsable(std::size_t j) const;

    /// A preview of this card is showing (or was, until the cards are left or an item applied).
    bool previewing_ = false;
};
