// The styled character: each time the model becomes active it shows the stored hair style,
// skin tone and diaper look and the diaper-or-pyjamas switch; the look cards change (and store)
// a choice through the operations here.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/RunStatic.h"

#include <memory>
#include <vector>

class CharacterStyling : public engine::Component {
public:
    /// The styling component that became active last; the look cards style through it. It is
    /// not cleared when that component goes away: test it before use.
    static inline engine::RunStatic<engine::Ref<CharacterStyling>> instance;

    /// One object per hair style; exactly one is shown (none on a diaper-only model).
    std::vector<engine::Ref<engine::GameObject>> HairStyles;
    // "Daipers" is kept as the scenes spell it.
    std::vector<std::shared_ptr<engine::Material>> Daipers;
    std::vector<std::shared_ptr<engine::Material>> SkinTones;
    engine::Ref<engine::GameObject> Daipers_obj;
    /// The bare body, shown together with the diaper.
    engine::Ref<engine::GameObject> Body_obj;
    engine::Ref<engine::GameObject> Face_obj;
    /// Shown instead of diaper and bare body; wears the skin tone like body and face.
    engine::Ref<engine::GameObject> PJs;
    /// The celebration the look cards show after a look is bought.
    engine::Ref<engine::GameObject> particles;
    /// A diaper-only model: no hair, skin or pyjamas to style.
    bool is_diaper = false;
    engine::Ref<engine::MeshRenderer> diaper;
    std::shared_ptr<engine::Material> dress;
    /// Put on `dress` at the first activation of any styled model in a run.
    std::shared_ptr<engine::Texture> dressdefualt;

    /// Shows hair style `value` (from 0); stores it under "Hair" when saveValue is 1.
    void Hair(int value, int saveValue);
    /// Wears skin tone `value` on body, face and pyjamas; stores it under "SkinTone" when
    /// saveValue is 1.
    void Skin(int value, int saveValue);
    /// Wears diaper look `value`; stores it under "Daipers" when saveValue is 1.
    void Daipers_selection(int value, int saveValue);
    /// The diaper half of the switch: with "isuseddiaper" 1, diaper and bare body replace the
    /// pyjamas.
    void onDiamper();
    /// The pyjamas half: with "isuseddiaper" 0, the pyjamas replace diaper and bare body.
    void off_diaper();
    /// The whole diaper-or-pyjamas switch from the stored "isuseddiaper".
    void SettingAllTexute();

    /// Shows the diaper (true) or the pyjamas (false) without reading or storing anything: what
    /// a look card's preview shows until the cards are left.
    void previewDiaperSwitch(bool diaperShown);

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<CharacterStyling>& t);

private:
    void showHair(int value);
    void wearSkin(int value);
    void wearDiaper(int value);
};
