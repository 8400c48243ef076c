// The styled character: the stored look on every activation, the diaper-or-pyjamas switch,
// choices applied with and without storing, a diaper-only model, bad indices, the default dress
// once per run, and the dress picker and texture button.
#include "looks/ClothesSelection.h"
#include "looks/Set_Texture.h"
#include "tests/looks/LooksWorld.h"

namespace looks::test {
namespace {

using Styling = LooksWorld;

// Fills the store, activates a CharacterStyling and checks the meshes, then changes the look
// through its methods and checks both the meshes and the store. Stored looks are indices from 0,
// so 2 means the third entry, and a missing key gives the first. The second argument of Hair, Skin
// and Daipers_selection decides whether the choice is stored (1) or only shown (0). The last two
// tests cover the dress picker and the texture button, which write to the same shared clothes
// material.
TEST_F(Styling, AFreshInstallShowsTheFirstOfEachLookInPyjamas) {
    buildCharacter();
    activate();
    EXPECT_EQ(shownHair(), 0);
    EXPECT_EQ(worn(body), "skin1");
    EXPECT_EQ(worn(face), "skin1");
    EXPECT_EQ(worn(pjs), "skin1");
    EXPECT_EQ(worn(pjs, 1), "Clothes") << "the skin tone takes the first slot only";
    EXPECT_EQ(worn(diaperMesh), "diaper1");
    EXPECT_EQ(outfit(), "pyjamas");
    EXPECT_EQ(dressShown(), "dress0");
    EXPECT_EQ(CharacterStyling::instance.get().get(), styling);
    EXPECT_EQ(errors(), 0);
}

TEST_F(Styling, TheStoredLookIsWornAndTheSwitchReadsIsuseddiaperAfresh) {
    store("Hair", 2);
    store("SkinTone", 1);
    store("Daipers", 2);
    store("isuseddiaper", 1);
    buildCharacter();
    activate();
    EXPECT_EQ(shownHair(), 2);
    EXPECT_EQ(worn(pjs), "skin2");
    EXPECT_EQ(worn(diaperMesh), "diaper3");
    EXPECT_EQ(outfit(), "diaper");

    store("isuseddiaper", 0); // a dress was chosen
    // Reads the store again without a new activation, which is how a change of isuseddiaper
    // reaches a model already on screen.
    styling->SettingAllTexute();
    EXPECT_EQ(outfit(), "pyjamas");
    // Any other value leaves the three objects as they are; each half alone does its half.
    store("isuseddiaper", 7);
    styling->SettingAllTexute();
    EXPECT_EQ(outfit(), "pyjamas");
    store("isuseddiaper", 1);
    // The store says 1 here, yet the pyjamas come on: the two halves act without consulting
    // isuseddiaper.
    styling->off_diaper();
    EXPECT_EQ(outfit(), "pyjamas");
    styling->onDiamper();
    EXPECT_EQ(outfit(), "diaper");
}

TEST_F(Styling, AChoiceAppliedWithoutSavingLastsUntilTheNextActivation) {
    store("Hair", 1);
    buildCharacter();
    activate();
    styling->Hair(2, 0);
    styling->Skin(2, 0);
    styling->Daipers_selection(1, 0);
    EXPECT_EQ(shownHair(), 2);
    EXPECT_EQ(worn(face), "skin3");
    EXPECT_EQ(worn(diaperMesh), "diaper2");
    EXPECT_EQ(pref("Hair"), 1);
    // The key must be absent, not merely 0, since a stored 0 would also read back as the first
    // look.
    EXPECT_FALSE(gameStore().hasKey("SkinTone"));
    EXPECT_FALSE(gameStore().hasKey("Daipers"));

    character->setActive(false);
    activate();
    // Activation reads the store again: hair returns to the stored 1, and the skin, which has no
    // key, to entry 0.
    EXPECT_EQ(shownHair(), 1);
    EXPECT_EQ(worn(face), "skin1");

    styling->Hair(0, 1);
    styling->Skin(1, 1);
    styling->Daipers_selection(2, 1);
    EXPECT_EQ(pref("Hair"), 0);
    EXPECT_EQ(pref("SkinTone"), 1);
    EXPECT_EQ(pref("Daipers"), 2);
    EXPECT_EQ(shownHair(), 0);
}

TEST_F(Styling, ADiaperOnlyModelShowsNoHairAndWearsTheStoredDiaper) {
    store("Daipers", 1);
    store("Hair", 1);
    // Built by hand because this model has a plain MeshRenderer and leaves the body, face and
    // pyjamas unset.
    auto& model = make("Baby", nullptr, false);
    auto& h = make("Curls", &model);
    auto& renderer = model.addComponent<engine::MeshRenderer>();
    auto& s = model.addComponent<CharacterStyling>();
    s.is_diaper = true;
    s.HairStyles.emplace_back(&h);
    s.Daipers = diapers;
    s.diaper = &renderer;
    model.setActive(true);
    EXPECT_FALSE(h.activeSelf());
    EXPECT_EQ(renderer.sharedMaterial()->name, "diaper2");
    // Its renderer picks a new choice up only at its next activation.
    s.Daipers_selection(2, 1);
    // The choice 2 is stored at once, but the renderer still wears entry 1, "diaper2", until the
    // model goes off and on.
    EXPECT_EQ(renderer.sharedMaterial()->name, "diaper2");
    model.setActive(false);
    model.setActive(true);
    EXPECT_EQ(renderer.sharedMaterial()->name, "diaper3");
}

TEST_F(Styling, AnIndexPastItsListIsOneErrorLineAndTheRestIsStyled) {
    store("Hair", 9);
    store("SkinTone", 1);
    buildCharacter();
    activate();
    // With three hairs the valid indices are 0 to 2, so the stored 9 is skipped with one line
    // while skin and outfit are still applied.
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(log.contains("hair style index 9 is past the 3 entries of HairStyles"));
    EXPECT_EQ(worn(body), "skin2");
    EXPECT_EQ(outfit(), "pyjamas");

    // Applied or stored, a bad index changes nothing: the look and the store stay.
    log.clear();
    // A valid choice first, replacing the stored 9, so the checks below have a known 1 to compare
    // with. Of the bad ones, -1 is below the range and 3 is the first index past the end.
    styling->Hair(1, 1);
    styling->Skin(-1, 1);
    styling->Hair(3, 1);
    styling->Daipers_selection(5, 1);
    EXPECT_EQ(errors(), 3);
    EXPECT_EQ(worn(body), "skin2");
    EXPECT_EQ(shownHair(), 1);
    EXPECT_EQ(pref("SkinTone"), 1);
    EXPECT_EQ(pref("Hair"), 1);
    EXPECT_FALSE(gameStore().hasKey("Daipers"));
}

TEST_F(Styling, TheDefaultDressGoesOnOncePerRunAndTheLastActivatedModelIsTheInstance) {
    buildCharacter("Menu");
    CharacterStyling* first = styling;
    activate();
    EXPECT_EQ(dressShown(), "dress0");
    EXPECT_TRUE(Constant::isusedressonce.get());
    clothes->setMainTexture(dressTextures[1]); // a dress chosen on the cards

    // Kept because the next buildCharacter() overwrites character and styling with the second
    // model.
    engine::GameObject* menu = character;
    buildCharacter("Gameplay");
    activate();
    // Both models use the same clothes material, so a second default would have turned "dress2"
    // back into "dress0".
    EXPECT_EQ(dressShown(), "dress2") << "a later model keeps the chosen dress";
    EXPECT_EQ(CharacterStyling::instance.get().get(), styling);
    menu->setActive(false);
    menu->setActive(true);
    EXPECT_EQ(CharacterStyling::instance.get().get(), first);
    EXPECT_EQ(dressShown(), "dress2");
}

TEST_F(Styling, AModelWithoutADressLeavesTheOncePerRunFlagForTheNext) {
    buildCharacter();
    // With no material to dress, the flag must stay false; otherwise the next model would never
    // get its default.
    styling->dress = nullptr;
    activate();
    EXPECT_FALSE(Constant::isusedressonce.get());
    EXPECT_EQ(dressShown(), "untextured");
}

TEST_F(Styling, ThePickerWrapsBothWaysAndSelectPutsTheShownTextureOnTheClothes) {
    auto& picker = make("Picker", nullptr, false);
    auto& p = picker.addComponent<ClothesSelection>();
    std::vector<engine::GameObject*> previews;
    for (int i = 0; i < 3; ++i) {
        previews.push_back(&make("Preview" + std::to_string(i), &picker, false));
        p.Dresses.emplace_back(previews.back());
    }
    p.ChangeClothesTex = dressTextures;
    p.ChangeClothes = clothes;
    // One digit per preview, in list order: "010" means only the one at index 1 shows.
    auto shown = [&] {
        std::string s;
        for (auto* o : previews)
            s += o->activeSelf() ? '1' : '0';
        return s;
    };
    picker.setActive(true);
    rt.frame(1.0 / 60);
    EXPECT_EQ(shown(), "100");
    p.previous();
    // Stepping back from index 0 wraps to the last, 2.
    EXPECT_EQ(shown(), "001");
    p.next();
    EXPECT_EQ(shown(), "100");
    p.next();
    p.next();
    EXPECT_EQ(shown(), "001");
    // From index 2 the two steps go to 0 and then 1, so select() puts on texture 1, "dress2".
    p.next();
    p.next();
    p.select();
    EXPECT_EQ(dressShown(), "dress2");
    EXPECT_FALSE(picker.activeSelf());
    picker.setActive(true);
    EXPECT_EQ(shown(), "010") << "reopening shows the same preview";

    // A preview without a texture: one error line, the clothes keep theirs, the picker closes.
    p.ChangeClothesTex.resize(1);
    log.clear();
    p.select();
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(dressShown(), "dress2");
    EXPECT_FALSE(picker.activeSelf());
}

TEST_F(Styling, TheTextureButtonSetsTheMainTextureAndTheGlow) {
    auto& button = make("Button");
    auto& s = button.addComponent<Set_Texture>();
    s._mat = clothes;
    s._tex = dressTextures[2];
    s.SetTexture();
    EXPECT_EQ(dressShown(), "dress3");
    // Compares the texture object itself: the glow map and the main texture are one and the same.
    EXPECT_EQ(clothes->texture("_EmissionMap"), dressTextures[2]);
}

} // namespace
} // namespace looks::test
