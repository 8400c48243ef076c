// The look cards and the video dress cards: the price table, buying short and at the exact
// price, applying, previews put back on leaving, opening and leaving that change no stored
// choice, cards without a styler, bad dress data and the video cards' flag.
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Image.h"
#include "looks/VideoUnlockDress.h"
#include "tests/looks/LooksWorld.h"

namespace looks::test {
namespace {

using Cards = LooksWorld;
using P = PlayerPrefsNames;

// Buys, previews, applies and leaves look cards, then unlocks video cards and loads the looks
// types from scene text. A purchase takes coins from "Fider", sets the card's own flag such as
// "Hair3" and passes the choice to the styler, which stores it as an index one below the card
// number. checkMaterial() only previews, TextuerMatSelection() applies and buybtnpressed() buys
// and applies. Cards are mostly built under a closed tab; opening it activates them, and closing
// it puts the stored look back.
TEST(LookPrices, TenCoinsAnItemAfterTheFirstExceptItemFourAtForty) {
    // The rule is (item - 1) * 10, so item 12 costs 110. Item 4 would be 30 by that rule but costs
    // 40, the same as item 5.
    const int prices[][2] = {{1, 0}, {2, 10}, {3, 20}, {4, 40}, {5, 40}, {6, 50}, {12, 110}};
    for (auto& [item, price] : prices)
        EXPECT_EQ(unlockCharcters::priceOf(item), price) << "item " << item;
}

TEST_F(Cards, OneCoinShortOpensThePanelAndTheExactPriceBuys) {
    firstRun();
    buildCharacter();
    activate();
    soundManager();
    auto& skinRow = tab("Skins");
    auto& four = card(skinRow, P::Skin, 4);
    skinRow.setActive(true);
    EXPECT_TRUE(four.lockedPanel->activeSelf());

    // Card 4 costs 40, so 39 is the largest amount that must be refused.
    store("Fider", 39);
    four.buybtnpressed();
    EXPECT_TRUE(notEnough->activeSelf());
    EXPECT_EQ(pref("Fider"), 39);
    // A refused purchase leaves no flag, no spent coins and no changed skin; only the click and
    // the panel show that the button was pressed.
    EXPECT_FALSE(gameStore().hasKey("Skin4"));
    EXPECT_EQ(worn(body), "skin1");
    EXPECT_FALSE(particles->activeSelf());
    EXPECT_EQ(source->plays().size(), 1u) << "the click";

    // Hidden by hand, so that the check after the second press proves the exact price does not
    // open it again.
    notEnough->setActive(false);
    store("Fider", 40);
    four.buybtnpressed();
    EXPECT_FALSE(notEnough->activeSelf());
    EXPECT_EQ(pref("Fider"), 0);
    EXPECT_TRUE(log.hasLine("remaining0"));
    EXPECT_EQ(pref("Skin4"), 1);
    // The store keeps the styler's index, 3, while Constant::skincount keeps the card number, 4.
    EXPECT_EQ(pref("SkinTone"), 3);
    EXPECT_EQ(Constant::skincount.get(), 4);
    EXPECT_TRUE(four.unlockPanel->activeSelf());
    EXPECT_FALSE(four.lockedPanel->activeSelf());
    EXPECT_TRUE(particles->activeSelf());
    EXPECT_EQ(errors(), 0);
}

TEST_F(Cards, BuyingHairThreeStoresItsFlagAndIndexCelebratesAndClicksOnce) {
    firstRun();
    store("Fider", 50);
    buildCharacter();
    activate();
    soundManager();
    auto& hairs = tab("Hairs");
    auto& three = card(hairs, P::Hair, 3);
    hairs.setActive(true);
    three.buybtnpressed();
    // Item 3 costs 20, so 50 coins leave 30.
    EXPECT_TRUE(log.hasLine("remaining30"));
    EXPECT_EQ(pref("Fider"), 30);
    EXPECT_EQ(pref("Hair3"), 1);
    EXPECT_EQ(pref("Hair"), 2);
    EXPECT_EQ(Constant::haircount.get(), 3);
    EXPECT_EQ(shownHair(), 2);
    EXPECT_TRUE(particles->activeSelf());
    // Buying also applies the look, yet the two together must play a single click.
    EXPECT_EQ(source->plays().size(), 1u);

    // Leaving the cards keeps what was bought.
    hairs.setActive(false);
    // Closing the tab returns to the stored look, which by now is the bought one.
    EXPECT_EQ(shownHair(), 2);
    EXPECT_EQ(pref("Hair"), 2);
}

// A player's look stored in an earlier run: opening every tab and leaving it again, with
// nothing chosen, changes no stored choice and no dress material.
TEST_F(Cards, OpeningAndLeavingTheCardsChangesNoStoredChoice) {
    firstRun();
    // The looks are stored as values other than 0, so a card that reset a choice to the first
    // entry would be noticed.
    store("Hair", 2);
    store("SkinTone", 1);
    store("Daipers", 2);
    store("isuseddiaper", 1);
    buildCharacter();
    activate();
    EXPECT_EQ(outfit(), "diaper");
    for (P set : {P::Skin, P::Diaper, P::Hair, P::Dress}) {
        auto& row = tab("Row" + std::string(playerPrefsKey(set)));
        // Three cards of one set share a row, and each row is closed before the next opens, so
        // leaving is tested for all four sets with nothing chosen.
        for (int n = 1; n <= 3; ++n)
            card(row, set, n);
        row.setActive(true);
        row.setActive(false);
    }
    EXPECT_EQ(pref("Hair"), 2);
    EXPECT_EQ(pref("SkinTone"), 1);
    EXPECT_EQ(pref("Daipers"), 2);
    EXPECT_EQ(pref("isuseddiaper"), 1);
    EXPECT_EQ(shownHair(), 2);
    EXPECT_EQ(worn(body), "skin2");
    EXPECT_EQ(worn(diaperMesh), "diaper3");
    EXPECT_EQ(outfit(), "diaper");
    EXPECT_EQ(dressShown(), "dress0");
    EXPECT_EQ(errors(), 0);
}

TEST_F(Cards, PreviewsShowWithoutStoringAndLeavingPutsTheStoredLookBack) {
    firstRun();
    store("Hair", 1);
    store("Daipers", 1);
    buildCharacter();
    activate();
    soundManager();
    auto& row = tab("Row");
    auto& hair3 = card(row, P::Hair, 3);
    auto& skin2 = card(row, P::Skin, 2);
    auto& diaper3 = card(row, P::Diaper, 3);
    auto& dress2 = card(row, P::Dress, 2);
    row.setActive(true);

    // None of these cards has been bought; a preview needs no unlock flag and takes no coins.
    hair3.checkMaterial();
    skin2.checkMaterial();
    EXPECT_EQ(shownHair(), 2);
    EXPECT_EQ(worn(pjs), "skin2");
    // A diaper preview has to switch the outfit as well, or the diaper would stay hidden under the
    // pyjamas. The dress preview below switches it back.
    diaper3.checkMaterial();
    EXPECT_EQ(worn(diaperMesh), "diaper3");
    EXPECT_EQ(outfit(), "diaper");
    dress2.checkMaterial();
    EXPECT_EQ(dressShown(), "dress2");
    EXPECT_EQ(outfit(), "pyjamas");
    EXPECT_EQ(source->plays().size(), 0u) << "previews are silent";

    row.setActive(false);
    // Each part returns to its stored value: hair index 1, diaper index 1 (worn as "diaper2") and,
    // with no SkinTone key, the first skin.
    EXPECT_EQ(shownHair(), 1);
    EXPECT_EQ(worn(pjs), "skin1");
    EXPECT_EQ(worn(diaperMesh), "diaper2");
    EXPECT_EQ(outfit(), "pyjamas");
    EXPECT_EQ(dressShown(), "dress0");
    EXPECT_EQ(pref("Hair"), 1);
    EXPECT_EQ(pref("Daipers"), 1);
    // The keys must still be missing, since writing a default while restoring would also count as
    // storing a choice.
    EXPECT_FALSE(gameStore().hasKey("SkinTone"));
    EXPECT_FALSE(gameStore().hasKey("isuseddiaper"));
    EXPECT_EQ(Constant::diapercount.get(), 0);
}

TEST_F(Cards, LeavingAfterAnAppliedDressPutsThatDressBackAndADiaperSwitchesToIt) {
    firstRun();
    // The stored flags make both cards owned from the start, so they can be applied without
    // buying.
    store("Dress3", 1);
    store("Diaper2", 1);
    buildCharacter();
    activate();
    soundManager();
    auto& dresses = tab("Dresses");
    auto& dress3 = card(dresses, P::Dress, 3);
    auto& dress2 = card(dresses, P::Dress, 2);
    dresses.setActive(true);
    dress3.TextuerMatSelection();
    EXPECT_EQ(source->plays().size(), 1u);
    EXPECT_EQ(dressShown(), "dress3");
    EXPECT_EQ(pref("isuseddiaper"), 0);
    EXPECT_EQ(Constant::dresscount.get(), 3);
    // The applied texture is remembered here as the one to return to, which is why leaving after
    // the preview of dress 2 gives "dress3" and not "dress0".
    EXPECT_EQ(Constant::dressDefualttxt.get(), dressTextures[2]);
    EXPECT_FALSE(Constant::isDiaperSelected.get());
    dress2.checkMaterial();
    EXPECT_EQ(dressShown(), "dress2");
    dresses.setActive(false);
    EXPECT_EQ(dressShown(), "dress3");

    auto& diapersTab = tab("Diapers");
    auto& diaper2 = card(diapersTab, P::Diaper, 2);
    diapersTab.setActive(true);
    diaper2.TextuerMatSelection();
    EXPECT_EQ(outfit(), "diaper");
    EXPECT_EQ(pref("isuseddiaper"), 1);
    // Card 2 is stored as index 1, while Constant::diapercount below holds the card number 2.
    EXPECT_EQ(pref("Daipers"), 1);
    EXPECT_EQ(Constant::diapercount.get(), 2);
    EXPECT_TRUE(Constant::isDiaperSelected.get());
    // Leaving must not bring the earlier dress back over the diaper that was just applied.
    diapersTab.setActive(false);
    EXPECT_EQ(outfit(), "diaper");

    // The next run: the stored diaper is worn, and the dress cards opened and left keep it so.
    character->setActive(false);
    activate();
    EXPECT_EQ(outfit(), "diaper");
    EXPECT_EQ(worn(diaperMesh), "diaper2");
}

TEST_F(Cards, WithoutAStylerBuyingStillTakesTheCoinsAndUnlocksTheCard) {
    firstRun();
    store("Fider", 25);
    auto& row = tab("Row");
    // No character is built in this test, so the card finds no styler to pass its choice to.
    auto& hair2 = card(row, P::Hair, 2);
    row.setActive(true);
    hair2.buybtnpressed();
    hair2.checkMaterial();
    // Hair 2 costs 10, which leaves 15 of the 25 coins. The flag and the count are the card's own
    // work and do not depend on a styler.
    EXPECT_EQ(pref("Fider"), 15);
    EXPECT_EQ(pref("Hair2"), 1);
    EXPECT_EQ(Constant::haircount.get(), 2);
    EXPECT_FALSE(gameStore().hasKey("Hair")) << "the choice is the styler's to store";
    EXPECT_TRUE(hair2.unlockPanel->activeSelf());
    row.setActive(false);
    // Buying, previewing and leaving without a styler are all quiet: none of them logs an error.
    EXPECT_EQ(errors(), 0);
}

TEST_F(Cards, BadCardDataIsOneErrorLineAndTheRestRuns) {
    firstRun();
    store("Fider", 100);
    buildCharacter();
    activate();
    auto& row = tab("Row");
    auto& dress = card(row, P::Dress, 2);
    auto top = material("Top", texture("plain"));
    // Materials and textures are paired by index. Entry 0 still gets "dress2", while entry 1 has
    // no texture, is reported and keeps "plain".
    dress.setMaterial = {clothes, top};
    row.setActive(true);
    dress.TextuerMatSelection(); // one texture for two materials
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(log.contains("dress entry 1 has no material or no texture"));
    EXPECT_EQ(dressShown(), "dress2");
    EXPECT_EQ(top->mainTexture()->name, "plain");

    log.clear();
    // Item 0 would cost (0 - 1) * 10 = -10, and taking that from 100 would leave 110, so the card
    // has to refuse before it touches the coins.
    auto& nothing = card(row, P::Skin, 0);
    nothing.buybtnpressed();
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(pref("Fider"), 100) << "no negative price pays the player";
    EXPECT_FALSE(gameStore().hasKey("Skin0"));

    // A look the character has no entry for: the styler says so, the card still sells it.
    log.clear();
    // Card 5 means index 4, past the three hairs. The sale still goes through at 40 coins, from
    // 100 to 60, and the shown hair stays at index 0.
    auto& hair5 = card(row, P::Hair, 5);
    hair5.buybtnpressed();
    EXPECT_EQ(errors(), 1);
    EXPECT_TRUE(log.contains("hair style index 4 is past the 3 entries"));
    EXPECT_EQ(pref("Hair5"), 1);
    EXPECT_EQ(pref("Fider"), 60);
    EXPECT_EQ(shownHair(), 0);
}

TEST_F(Cards, AVideoCardUnlocksFromItsStoredFlagOrItsReward) {
    auto make_card = [&](int id) -> VideoUnlockDress& {
        auto& o = make("Video" + std::to_string(id), nullptr, false);
        // The lock has to be the first child, because the check below reads child 0.
        make("Lock", &o);
        o.addComponent<engine::Image>().setRaycastTarget(false);
        auto& v = o.addComponent<VideoUnlockDress>();
        v.id = id;
        return v;
    };
    // Locked needs both signs: the lock showing and the image not taking raycasts.
    auto locked = [](VideoUnlockDress& v) {
        return v.transform().child(0)->gameObject().activeSelf() &&
               !v.gameObject().getComponent<engine::Image>()->raycastTarget();
    };
    // The key is "dress_id" followed by the card's id, so this unlocks card 2 and leaves card 3
    // locked.
    store("dress_id2", 1);
    auto& earlier = make_card(2);
    auto& fresh = make_card(3);
    earlier.gameObject().setActive(true);
    fresh.gameObject().setActive(true);
    EXPECT_FALSE(locked(earlier));
    EXPECT_TRUE(locked(fresh));
    fresh.Watch_video_btn(); // no service hub: nothing is asked and nothing unlocks
    EXPECT_TRUE(locked(fresh));
    // Called directly in place of a finished video. It unlocks the card at once and stores the
    // flag that a later activation reads.
    fresh.RewardedVideoComplete();
    EXPECT_FALSE(locked(fresh));
    EXPECT_EQ(pref("dress_id3"), 1);
}

TEST(LooksTypes, EveryRegisteredTypeLoadsFromATinySceneFile) {
    auto& r = engine::Registry::global();
    engine::registerEngineTypes(r);
    registerPresentationTypes(r);
    registerGameTypes(r);
    registerLooksTypes(r);
    for (const char* type : {"CharacterStyling", "ClothesSelection", "Set_Texture",
                             "unlockCharcters", "VideoUnlockDress"}) {
        SCOPED_TRACE(type);
        // A new runtime for each type, so an object built for one cannot affect the next.
        engine::Runtime rt;
        std::string error;
        // The component gives only its type and no fields, so each one has to build from its
        // defaults alone.
        std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": ")") +
                           type + R"("}]}]})";
        auto file = engine::SceneFile::parse(text, "tiny.json", error);
        ASSERT_TRUE(file) << error;
        ASSERT_TRUE(file->build(rt, error)) << error;
    }
}

} // namespace
} // namespace looks::test
