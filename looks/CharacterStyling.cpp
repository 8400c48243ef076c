#include "looks/CharacterStyling.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "game/Constant.h"
#include "game/Store.h"

#include <string>

namespace {

constexpr const char* kHairKey = "Hair";
constexpr const char* kSkinKey = "SkinTone";
constexpr const char* kDiaperKey = "Daipers";

void setActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->setActive(active);
}

void wear(const engine::Ref<engine::GameObject>& o, const std::shared_ptr<engine::Material>& m) {
    if (engine::GameObject* g = o.get())
        if (auto* r = g->getComponent<engine::SkinnedMeshRenderer>()) r->setSharedMaterial(m);
}

int storedDiaperSwitch() {
    return Constant::GetPlayerPrefs(PlayerPrefsNames::isuseddiaper);
}

} // namespace

// A stored or passed index outside its list leaves that part of the look as it is; an empty list
// is a model that does not style that part, so only a list with entries reports.
template <class List>
static bool inList(const CharacterStyling& self, const List& list, int value, const char* field,
                   const char* what) {
    if (value >= 0 && static_cast<std::size_t>(value) < list.size()) return true;
    if (!list.empty())
        engine::Log::error(self.describe() + ": " + what + " index " + std::to_string(value) +
                           " is past the " + std::to_string(list.size()) + " entries of " + field +
                           "; that part of the look is left as it is");
    return false;
}

void CharacterStyling::onEnable() {
    // Once per run, whichever styled model comes first: later scenes keep the dress the look
    // cards put on the shared material.
    if (dress && !Constant::isusedressonce.get()) {
        if (dressdefualt)
            dress->setMainTexture(dressdefualt);
        else
            engine::Log::error(describe() + ": dressdefualt is empty; the dress keeps the texture "
                                            "it has (give the model its default dress texture)");
        Constant::isusedressonce = true;
    }
    instance = engine::Ref<CharacterStyling>(this);
    for (auto& hair : HairStyles)
        setActive(hair, false);
    if (is_diaper) {
        int value = gameStore().getInt(kDiaperKey);
        if (inList(*this, Daipers, value, "Daipers", "diaper look"))
            if (engine::MeshRenderer* r = diaper.get()) r->setSharedMaterial(Daipers[value]);
        return;
    }
    showHair(gameStore().getInt(kHairKey));
    wearSkin(gameStore().getInt(kSkinKey));
    wearDiaper(gameStore().getInt(kDiaperKey));
    SettingAllTexute();
}

// A value outside its list changes nothing, and is not stored either: the stored indices stay
// ones the lists can show.
void CharacterStyling::Hair(int value, int saveValue) {
    if (!inList(*this, HairStyles, value, "HairStyles", "hair style")) return;
    for (auto& hair : HairStyles)
        setActive(hair, false);
    if (saveValue == 1) gameStore().setInt(kHairKey, value);
    setActive(HairStyles[value], true);
}

void CharacterStyling::Skin(int value, int saveValue) {
    if (!inList(*this, SkinTones, value, "SkinTones", "skin tone")) return;
    if (saveValue == 1) gameStore().setInt(kSkinKey, value);
    wearSkin(value);
}

void CharacterStyling::Daipers_selection(int value, int saveValue) {
    if (!inList(*this, Daipers, value, "Daipers", "diaper look")) return;
    if (saveValue == 1) gameStore().setInt(kDiaperKey, value);
    // A diaper-only model's renderer picks the stored choice up at its next activation.
    wear(Daipers_obj, Daipers[value]);
}

void CharacterStyling::onDiamper() {
    if (storedDiaperSwitch() == 1) previewDiaperSwitch(true);
}

void CharacterStyling::off_diaper() {
    if (storedDiaperSwitch() == 0) previewDiaperSwitch(false);
}

void CharacterStyling::SettingAllTexute() {
    // Each half reads the store again; any value but 0 and 1 leaves the three objects alone.
    onDiamper();
    off_diaper();
}

void CharacterStyling::previewDiaperSwitch(bool diaperShown) {
    setActive(PJs, !diaperShown);
    setActive(Daipers_obj, diaperShown);
    setActive(Body_obj, diaperShown);
}

void CharacterStyling::showHair(int value) {
    if (inList(*this, HairStyles, value, "HairStyles", "hair style"))
        setActive(HairStyles[value], true);
}

void CharacterStyling::wearSkin(int value) {
    if (!inList(*this, SkinTones, value, "SkinTones", "skin tone")) return;
    wear(Body_obj, SkinTones[value]);
    wear(Face_obj, SkinTones[value]);
    wear(PJs, SkinTones[value]);
}

void CharacterStyling::wearDiaper(int value) {
    if (!inList(*this, Daipers, value, "Daipers", "diaper look")) return;
    wear(Daipers_obj, Daipers[value]);
}

void CharacterStyling::reflect(engine::ComponentBuilder<CharacterStyling>& t) {
    CRINDLE_FIELD(t, HairStyles);
    CRINDLE_FIELD(t, Daipers);
    CRINDLE_FIELD(t, SkinTones);
    CRINDLE_FIELD(t, Daipers_obj);
    CRINDLE_FIELD(t, Body_obj);
    CRINDLE_FIELD(t, Face_obj);
    CRINDLE_FIELD(t, PJs);
    CRINDLE_FIELD(t, particles);
    CRINDLE_FIELD(t, is_diaper);
    CRINDLE_FIELD(t, diaper);
    CRINDLE_FIELD(t, dress);
    CRINDLE_FIELD(t, dressdefualt);
    CRINDLE_METHOD(t, Hair);
    CRINDLE_METHOD(t, Skin);
    CRINDLE_METHOD(t, Daipers_selection);
    CRINDLE_METHOD(t, onDiamper);
    CRINDLE_METHOD(t, off_diaper);
    CRINDLE_METHOD(t, SettingAllTexute);
}
