/*
 * Moves a look card between three paths: checkMaterial previews, setMatertialTexuter applies and
 * stores, and ResetTexutre undoes a preview when the card is disabled. Skin, hair and diaper
 * changes go through the styled model that became active last, with save argument 1 to apply and 0
 * to preview, while dress textures are written straight to the materials. Buying takes the price,
 * runs the apply path, then sets the unlock flag and refreshes the panels. The previewing_ flag
 * links the paths: a preview sets it, applying or resetting clears it.
 */
#include "looks/unlockCharcters.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/RunStatic.h"
#include "engine/runtime/Runtime.h"
#include "game/Constant.h"
#include "game/Show_Value.h"
#include "game/Store.h"
#include "looks/CharacterStyling.h"
#include "presentation/SoundFxManager.h"

#include <map>

namespace {

// What each dress material wore before its first preview since a dress was last applied to it;
// leaving the cards puts it back. Run-wide and per material, because several cards of the set
// preview on the same materials and each card's leaving must put back the look from before all
// of them.
using DressBackups = std::map<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Texture>>;
engine::RunStatic<DressBackups> g_beforePreview;

// Null when no styled model has become active or the last one is gone, so callers test the result.
CharacterStyling* styler() {
    return CharacterStyling::instance.get().get();
}

void setActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->setActive(active);
}

void playClick() {
    if (SoundFxManager* m = SoundFxManager::instance.get().get()) m->PlaySound(SoundName::Click);
}

int stored(const char* key) {
    return gameStore().getInt(key);
}

} // namespace

// Items 1 to 5 cost 0, 10, 20, 40 and 40: item 4 leaves the 10-per-step row and matches item 5.
int unlockCharcters::priceOf(int itemNo) {
    return itemNo == 4 ? 40 : 10 * (itemNo - 1);
}

std::string unlockCharcters::unlockKey() const {
    return playerPrefsKey(BodyName, charcterNo);
}

void unlockCharcters::onEnable() {
    // Opening the cards shows the lock state and applies nothing: the look the player stored
    // stays as it is until a card is bought or chosen.
    unlockchachter();
}

void unlockCharcters::onDisable() {
    // Also when the scene is unloaded: a preview never outlives the cards.
    ResetTexutre();
}

void unlockCharcters::unlockchachter() {
    bool unlocked = gameStore().getInt(unlockKey()) == 1;
    setActive(unlockPanel, unlocked);
    setActive(lockedPanel, !unlocked);
}

void unlockCharcters::setMatertialTexuter() {
    const int n = charcterNo;
    CharacterStyling* s = styler();
    // Cleared so that a later onDisable does not undo the look applied here.
    previewing_ = false;
    switch (BodyName) {
    case PlayerPrefsNames::Skin:
        if (s) s->Skin(n - 1, 1);
        Constant::skincount = n;
        break;
    case PlayerPrefsNames::Diaper:
        Constant::isDiaperSelected = true;
        if (s) s->Daipers_selection(n - 1, 1);
        Constant::diapercount = n;
        Constant::SavePlayerPrefs(PlayerPrefsNames::isuseddiaper, 1);
        break;
    case PlayerPrefsNames::Hair:
        if (s) s->Hair(n - 1, 1);
        Constant::haircount = n;
        break;
    case PlayerPrefsNames::Dress:
        Constant::SavePlayerPrefs(PlayerPrefsNames::isuseddiaper, 0);
        for (std::size_t j = 0; j < setMaterial.size(); ++j) {
            if (!dressEntryUsable(j)) continue;
            setMaterial[j]->setMainTexture(setTextures[j]);
            // Applied: this is now what the material goes back to after later previews.
            g_beforePreview.get().erase(setMaterial[j]);
            // Set per usable entry: with several, the last texture stays; with none, dresscount
            // keeps its old value.
            Constant::dressDefualttxt = setTextures[j];
            Constant::dresscount = n;
        }
        Constant::isDiaperSelected = false;
        break;
    default:
        break;
    }
    // Has to follow the cases above, because it reads the isuseddiaper value they store. After
    // skin or hair, which leave that value alone, it returns the model to the stored
    // diaper-or-pyjamas state.
    if (s) s->SettingAllTexute();
}

void unlockCharcters::buybtnpressed() {
    // Item 0 would cost -10, pass the balance check and add coins, so numbers below 1 stop here.
    if (charcterNo < 1) {
        engine::Log::error(describe() + ": charcterNo " + std::to_string(charcterNo) +
                           " is no item number (they start at 1); nothing is bought");
        return;
    }
    int balance = Constant::GetPlayerPrefs(PlayerPrefsNames::Fider);
    int cost = price();
    // A balance equal to the price is enough: 10 coins buy item 2 and leave 0.
    if (balance < cost) {
        setActive(notEnoughPanel, true);
        playClick();
        return;
    }
    int remaining = balance - cost;
    engine::Log::info("remaining" + std::to_string(remaining));
    Constant::SavePlayerPrefs(PlayerPrefsNames::Fider, remaining);
    setMatertialTexuter();
    gameStore().setInt(unlockKey(), 1);
    // The first active value display shows the new balance.
    if (Show_Value* v = gameObject().runtime().findObjectOfType<Show_Value>()) v->SetGameStates();
    // Reads the flag back from the store, so it comes after the setInt that writes it.
    unlockchachter();
    if (CharacterStyling* s = styler()) setActive(s->particles, true);
    playClick();
}

void unlockCharcters::TextuerMatSelection() {
    playClick();
    setMatertialTexuter();
}

void unlockCharcters::checkMaterial() {
    const int n = charcterNo;
    CharacterStyling* s = styler();
    switch (BodyName) {
    case PlayerPrefsNames::Skin:
        if (s) s->Skin(n - 1, 0);
        break;
    case PlayerPrefsNames::Diaper:
        if (s) {
            s->Daipers_selection(n - 1, 0);
            // Shows the diaper without storing the switch; otherwise a player in pyjamas would not
            // see the previewed look.
            s->previewDiaperSwitch(true);
        }
        break;
    case PlayerPrefsNames::Hair:
        if (s) s->Hair(n - 1, 0);
        break;
    case PlayerPrefsNames::Dress:
        // try_emplace leaves an existing backup alone: a material wearing texture O that previews
        // A and then B still has O kept.
        for (std::size_t j = 0; j < setMaterial.size(); ++j) {
            if (!dressEntryUsable(j)) continue;
            // The first preview since the last apply keeps what the material wore.
            g_beforePreview.get().try_emplace(setMaterial[j], setMaterial[j]->mainTexture());
            setMaterial[j]->setMainTexture(setTextures[j]);
        }
        if (s) s->previewDiaperSwitch(false);
        break;
    default:
        // Returns before previewing_ is set, since nothing was changed that a reset would have to
        // undo.
        return;
    }
    previewing_ = true;
}

bool unlockCharcters::dressEntryUsable(std::size_t j) const {
    if (j < setTextures.size() && setMaterial[j] && setTextures[j]) return true;
    engine::Log::error(describe() + ": dress entry " + std::to_string(j) +
                       " has no material or no texture (setMaterial and setTextures need one of "
                       "each per entry); that material is left as it is");
    return false;
}

void unlockCharcters::ResetTexutre() {
    // A card that previewed nothing leaves the look alone; otherwise disabling it could end a
    // preview another card shows on the same materials.
    if (!previewing_) return;
    previewing_ = false;
    CharacterStyling* s = styler();
    switch (BodyName) {
    case PlayerPrefsNames::Skin:
        // Stored choices are already indices from 0 and go in unchanged, unlike card numbers: card
        // 3 stores 2.
        if (s) s->Skin(stored("SkinTone"), 0);
        break;
    case PlayerPrefsNames::Diaper:
        if (s) {
            s->Daipers_selection(stored("Daipers"), 0);
            s->SettingAllTexute();
        }
        break;
    case PlayerPrefsNames::Hair:
        if (s) s->Hair(stored("Hair"), 0);
        break;
    case PlayerPrefsNames::Dress: {
        auto& backups = g_beforePreview.get();
        for (auto& m : setMaterial) {
            auto it = m ? backups.find(m) : backups.end();
            // No backup means the material was not previewed, or an apply or another card's reset
            // has already settled it.
            if (it == backups.end()) continue;
            m->setMainTexture(it->second);
            backups.erase(it);
        }
        if (s) s->SettingAllTexute();
        break;
    }
    default:
        break;
    }
}

void unlockCharcters::reflect(engine::ComponentBuilder<unlockCharcters>& t) {
    CRINDLE_FIELD(t, BodyName);
    CRINDLE_FIELD(t, charcterNo);
    CRINDLE_FIELD(t, unlockPanel);
    CRINDLE_FIELD(t, lockedPanel);
    CRINDLE_FIELD(t, notEnoughPanel);
    CRINDLE_FIELD(t, setMaterial);
    CRINDLE_FIELD(t, setTextures);
    CRINDLE_METHOD(t, buybtnpressed);
    CRINDLE_METHOD(t, TextuerMatSelection);
    CRINDLE_METHOD(t, checkMaterial);
    CRINDLE_METHOD(t, unlockchachter);
    t.readable("price", &unlockCharcters::price);
}
