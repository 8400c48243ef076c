// Saved game state: the keys the members form, the accessors, and the first-run defaults that
// write only what is absent.
#include "game/Constant.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/Store.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The item number follows the name with no separator or padding. The enum's values have gaps: 9 is
// a member but 7 is not, and a value without a member forms the empty key.
TEST(PlayerPrefsNames, KeysAreTheMemberNamesAndNumberedKeysAppendTheItemNumber) {
    EXPECT_EQ(playerPrefsKey(PlayerPrefsNames::unlock_levels2), "unlock_levels2");
    EXPECT_EQ(playerPrefsKey(PlayerPrefsNames::isuseddiaper), "isuseddiaper");
    EXPECT_EQ(playerPrefsKey(PlayerPrefsNames::Skin, 10), "Skin10");
    EXPECT_EQ(playerPrefsKey(PlayerPrefsNames::Dress, 1), "Dress1");
    EXPECT_EQ(playerPrefsKey(PlayerPrefsNames::Dress, 12), "Dress12");
    EXPECT_EQ(static_cast<int>(PlayerPrefsNames::isuseddiaper), 9);
    EXPECT_EQ(playerPrefsKey(static_cast<PlayerPrefsNames>(7)), "");
}

// A key that was never written reads as 0. Each direction is checked against the store itself, so
// a matching mistake in both accessors could not hide.
TEST(Constant, AccessorsReadAndWriteTheMembersKeys) {
    Runtime rt;
    EXPECT_EQ(Constant::GetPlayerPrefs(PlayerPrefsNames::isuseddiaper), 0);
    gameStore().setInt("Hair", 3); // the chosen hair style shares the plain key
    EXPECT_EQ(Constant::GetPlayerPrefs(PlayerPrefsNames::Hair), 3);
    Constant::SavePlayerPrefs(PlayerPrefsNames::Fider, 340);
    EXPECT_EQ(gameStore().getInt("Fider"), 340);
}

TEST(Constant, AValueThatIsNoMemberIsRefusedWithAnError) {
    Runtime rt;
    LogCapture log;
    Constant::SavePlayerPrefs(static_cast<PlayerPrefsNames>(8), 5);
    // The refused save must not fall through to the empty key that playerPrefsKey returns for such
    // a value.
    EXPECT_FALSE(gameStore().hasKey(""));
    EXPECT_EQ(Constant::GetPlayerPrefs(static_cast<PlayerPrefsNames>(8)), 0);
    // The numbered key too: not the bare item number, which would be a key of its own.
    EXPECT_EQ(playerPrefsKey(static_cast<PlayerPrefsNames>(8), 3), "");
    // One line for each refused call: the save, the read and the numbered key.
    EXPECT_EQ(log.count("8 is no member of PlayerPrefsNames"), 3);
}

// Six keys start at 1 and Fider at 0.
TEST(FirstRunDefaults, AFreshStoreGetsExactlyTheSevenGameKeys) {
    Runtime rt;
    Constant::setPlayerprefs();
    for (const char* key :
         {"unlock_levels", "unlock_levels2", "Dress1", "Skin1", "Hair1", "Diaper1"})
        EXPECT_EQ(gameStore().getInt(key), 1) << key;
    // getInt also gives 0 for a missing key, so hasKey is what proves that the 0 was written.
    EXPECT_TRUE(gameStore().hasKey("Fider"));
    EXPECT_EQ(gameStore().getInt("Fider"), 0);
    for (const char* key : {"ModeNum", "isuseddiaper", "Hair", "SkinTone", "Daipers", "total_coins",
                            "escape", "Dress2", "Skin2", "Hair2", "Diaper2", "dress_id1"})
        EXPECT_FALSE(gameStore().hasKey(key)) << key;
}

// The defaults go by whether a key exists, not by its value. The second call would expose a
// default that is written every time.
TEST(FirstRunDefaults, ExistingValuesAreLeftAloneAndRunningAgainChangesNothing) {
    Runtime rt;
    gameStore().setInt("Fider", 340);
    gameStore().setInt("unlock_levels", 7);
    gameStore().setInt("Skin1", 0);
    Constant::setPlayerprefs();
    Constant::setPlayerprefs();
    EXPECT_EQ(gameStore().getInt("Fider"), 340);
    EXPECT_EQ(gameStore().getInt("unlock_levels"), 7);
    EXPECT_EQ(gameStore().getInt("Skin1"), 0); // a stored 0 exists, so it stays
    EXPECT_EQ(gameStore().getInt("unlock_levels2"), 1);
}

// The inner scope ends the first Runtime, so the second one begins a new run. The changed values
// must not survive in these static fields, or one run's level would leak into the next.
TEST(Constant, RunFieldsStartFromTheirInitialValuesEachRun) {
    {
        Runtime rt;
        Constant::currentLevel = 9;
        Constant::stopHangerLevel = true;
    }
    Runtime rt;
    EXPECT_EQ(Constant::currentLevel.get(), 0);
    EXPECT_EQ(Constant::totalLevel.get(), 20);
    EXPECT_EQ(Constant::totalLevel2.get(), 5);
    EXPECT_EQ(Constant::haircount.get(), 1);
    EXPECT_EQ(Constant::dresscount.get(), 1);
    EXPECT_FALSE(Constant::stopHangerLevel.get());
}

} // namespace
