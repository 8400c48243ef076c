// The game's content as the service layer needs it: the service layer's scenes load, every
// service type loads from a tiny scene file, and the splash scene runs headless to the menu.
#include "engine/registry/EngineTypes.h"
#include "engine/scenefile/Project.h"
#include "engine/scenefile/SceneFile.h"
#include "game/GameTypes.h"
#include "looks/LooksTypes.h"
#include "presentation/PresentationTypes.h"
#include "tests/services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace services::test {
namespace {

const std::filesystem::path kContent = CRINDLE_CONTENT_DIR;

class Content : public ServicesFixture {
protected:
    void SetUp() override {
        // The splash scene carries the game's start-up pieces and offer panel beside the hub;
        // the menu it moves on to has the look cards and the styled character.
        engine::registerEngineTypes(engine::Registry::global());
        registerPresentationTypes(engine::Registry::global());
        registerGameTypes(engine::Registry::global());
        registerLooksTypes(engine::Registry::global());
        ServicesFixture::SetUp();
        sb->remoteConfig().setDocumentPath(kContent / "remote-config.json");
        std::string error;
        auto project = engine::Project::read(kContent / "project.json", error);
        ASSERT_TRUE(project) << error;
        project->install(*rt, assets);
        scenes = project->scenes();
    }

    engine::AssetDatabase assets;
    std::vector<engine::ProjectScene> scenes;
};

TEST_F(Content, SceneListIsTheOneTheGameExpects) {
    std::vector<std::string> names;
    for (auto& s : scenes)
        names.push_back(s.name);
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(names[0], "Splash");
    EXPECT_EQ(names[1], "MainMenu");
    EXPECT_EQ(rt->scenes().buildIndexOf("SampleSceneForAds"), 4);
    EXPECT_EQ(rt->scenes().buildIndexOf("IconAdsSampleScene"), 5);
}

// The scenes of the service layer itself; the game's scenes, which need every subsystem's
// types, are loaded by the app's scenario tests/scenarios/content/every_scene_loads.scenario.
TEST_F(Content, TheServiceScenesLoad) {
    for (const char* name : {"SampleSceneForAds", "IconAdsSampleScene"}) {
        SCOPED_TRACE(name);
        logs.clear();
        EXPECT_TRUE(rt->scenes().loadSceneNow(rt->scenes().buildIndexOf(name)));
        EXPECT_FALSE(logs.contains("could not be loaded"));
    }
}

TEST_F(Content, SplashRunsHeadlessToTheMainMenuWithTheServiceObjectKept) {
    ASSERT_TRUE(rt->scenes().loadSceneNow(0));
    runSeconds(12);
    EXPECT_EQ(rt->scenes().activeSceneName(), "MainMenu");
    CSUtility* hub = CSUtility::Instance();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->gameObject().name(), "Services");
    EXPECT_EQ(hub->currentActiveSceneName, "MainMenu");
    EXPECT_TRUE(hub->AdsSDKInitialized);
    EXPECT_TRUE(logs.hasLine("CustomUtilitiesSettings: Firebase is ready"));
    EXPECT_TRUE(logs.contains("CustomUtilitiesSettings: FirebaseFetchData:Complete:"));
    EXPECT_TRUE(logs.contains("Displayed app open ad"));
    EXPECT_NE(rt->find("Menu"), nullptr);
    EXPECT_TRUE(rt->findByPath("Canvas/Title")->activeInHierarchy());
}

TEST(ServiceTypes, EveryRegisteredTypeLoadsFromATinyScene) {
    engine::registerEngineTypes(engine::Registry::global());
    registerServiceTypes(engine::Registry::global());
    const char* types[] = {"CSUtility",
                           "CSBanners",
                           "CSInterestitials",
                           "CSRewardedVideo",
                           "CSRewardedInterestitial",
                           "CSOpenAds",
                           "CSGooglePlayReviewManager",
                           "RateUSManager",
                           "EmptyStarModel",
                           "AdCallingSampleScript",
                           "IconAds"};
    for (const char* type : types) {
        SCOPED_TRACE(type);
        ASSERT_NE(engine::Registry::global().find(type), nullptr);
        engine::Runtime rt;
        std::string error;
        auto file = engine::SceneFile::parse(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": ")") + type +
                R"("}]}]})",
            "tiny.json", error);
        ASSERT_TRUE(file) << error;
        int index =
            rt.scenes().addScene({"Tiny", [&](engine::Scene&) { return file->build(rt, error); }});
        EXPECT_TRUE(rt.scenes().loadSceneNow(index)) << error;
        ASSERT_NE(rt.find("A"), nullptr);
        EXPECT_NE(rt.find("A")->getComponent(type), nullptr);
    }
}

} // namespace
} // namespace services::test
