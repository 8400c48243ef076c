// Every registered game and presentation type can be made through the registry, and each of
// its fields reads back what it writes (the names scene files use are all there).
#include "tests/game/GameWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Stands in for a scene reader during the round trip: object references are looked up by path in
// the current runtime, assets by kind and name in the global database. Findings come back as
// pointers, so a name that matches nothing has to be told apart by the value written afterwards.
struct PathContext : ReadContext {
    GameObject* resolveObject(std::string_view path) override {
        return Runtime::current().findByPath(path);
    }
    std::shared_ptr<void> resolveAsset(std::string_view kind, std::string_view name) override {
        if (kind == std::string_view(Sprite::kKind))
            return AssetDatabase::global().findOrMake<Sprite>(name);
        if (kind == std::string_view(AudioClip::kKind))
            return AssetDatabase::global().findOrMake<AudioClip>(name);
        // Sprite and AudioClip are the two kinds handled, so a field of another asset kind would
        // read back as null.
        return nullptr;
    }
    // A reader may put off part of its work by handing over a function. The test runs these after
    // read() returns and expects an empty string, which stands for no error.
    std::vector<std::function<std::string()>> deferred;
    void defer(std::function<std::string()> f) override { deferred.push_back(std::move(f)); }
};

TEST(GameTypes, EveryComponentIsRegisteredByItsClassName) {
    test::registerAllTypes();
    const Registry& r = Registry::global();
    for (const char* name : {"GamePlay",
                             "FeederCollection",
                             "LevelModel2",
                             "LevelObject",
                             "HintUpdate",
                             "TaskManager",
                             "TaskMata",
                             "EnableObjectAfterDelay",
                             "OnEnableDisable",
                             "Disable_Obj",
                             "disable_an_object",
                             "Auto_hide",
                             "DestroyMe",
                             "onDisableObject",
                             "ondisable_objects_to_off",
                             "EventsCall",
                             "AutomaticDoorOpen",
                             "Random_Props",
                             "LevelCompeletPanel",
                             "RewardedInterPanel",
                             "Show_Value",
                             "prelaoding",
                             "loading",
                             "initialize_sdk",
                             "optimazation",
                             "link",
                             "RateUsOrientationManager",
                             "notEnoughCoins",
                             "coins_handler",
                             "mainMenu",
                             "LevelSelection",
                             "characterSelection",
                             "SoundFxManager",
                             "SoundHandling"}) {
        const ComponentInfo* info = r.find(name);
        // A missing name ends the test here, because info is dereferenced below.
        ASSERT_NE(info, nullptr) << name;
        // Each name gets its own runtime, so one type's holder is not around when the next type is
        // tried.
        Runtime rt;
        auto& o = rt.createObject("Holder");
        // Switched off before the component is attached, so that its start-up work does not run on
        // fields nobody has set.
        o.setActive(false);
        Component& c = o.attach(info->create(), *info->engineType);
        EXPECT_EQ(c.typeName(), name);
        for (const FieldInfo& f : info->fields) {
            void* at = f.address(&c);
            // The sample value is whatever the new component holds by default; writing it first
            // means the test needs no hand-made value per type.
            Json written = f.type->write(at);
            PathContext ctx;
            EXPECT_EQ(f.type->read(at, written, ctx), "") << name << "." << f.name;
            // The deferred work must run before the second write, or a reference that is filled in
            // late would still be missing from the comparison.
            for (auto& d : ctx.deferred)
                EXPECT_EQ(d(), "") << name << "." << f.name;
            // Comparing the two JSON values works for any field type, as both come from the same
            // type description.
            EXPECT_EQ(f.type->write(at), written) << name << "." << f.name;
        }
    }
}

TEST(GameTypes, EnumerationsAndTheLevelRecordUseTheGameNames) {
    test::registerAllTypes();
    EXPECT_EQ(typeInfoOf<PlayerPrefsNames>().name, "PlayerPrefsNames");
    // The member counts are pinned, so adding or removing an enumerator without changing the
    // number here fails the test.
    EXPECT_EQ(typeInfoOf<PlayerPrefsNames>().members.size(), 8u);
    EXPECT_EQ(typeInfoOf<SoundName>().members.size(), 11u);
    const TypeInfo& spawn = typeInfoOf<levelSpown>();
    EXPECT_EQ(spawn.name, "levelSpown");
    // Lookup is by exact spelling, and a name that was not registered gives null.
    EXPECT_NE(spawn.field("Levelobject"), nullptr);
    EXPECT_NE(spawn.field("levelSpownPosition"), nullptr);
    const ComponentInfo* game = Registry::global().find("GamePlay");
    for (const char* m : {"PauseBtnPressed", "ResumeBtnPressed", "HomeBtnPressed",
                          "RestartBtnPressed", "NextBtnPressed", "DoubleCoinsPressed", "nothanks",
                          "FailedCalled", "LevelComplete", "FeederCollection"})
        EXPECT_NE(game->method(m), nullptr) << m;
    // The kind of argument is part of the registration too: Task_Counter has to be listed as
    // taking an int.
    EXPECT_EQ(Registry::global().find("LevelModel2")->method("Task_Counter")->param, ArgKind::Int);
}

} // namespace
