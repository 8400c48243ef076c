// The look content: the game's project lists every texture, sprite and material the look
// fixture uses (the card panel is merged into the main menu from there), and every card's price
// text is the price the card charges, in the fixture and in the shipped menu; a card naming a
// texture the project lacks is refused.
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/Project.h"
#include "engine/scenefile/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/PlayerPrefsNames.h"
#include "looks/LooksTypes.h"
#include "looks/unlockCharcters.h"
#include "presentation/PresentationTypes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace looks::test {
namespace {

using nlohmann::json;

const std::filesystem::path kContent = CRINDLE_CONTENT_DIR;
const std::filesystem::path kFixture = std::filesystem::path(CRINDLE_FIXTURES_DIR) / "looks";

json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    json doc = json::parse(in, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << file;
    return doc;
}

TEST(LookContent, TheGamesProjectListsEveryLookAssetAsTheFixtureDoes) {
    std::string error;
    ASSERT_TRUE(engine::Project::read(kContent / "project.json", error)) << error;
    json game = readJson(kContent / "project.json")["assets"];
    json fixture = readJson(kFixture / "project.json")["assets"];
    for (const char* kind : {"textures", "sprites", "materials"}) {
        ASSERT_TRUE(fixture.contains(kind)) << kind;
        for (const json& entry : fixture[kind]) {
            const json* found = nullptr;
            for (const json& g : game[kind])
                if (g["name"] == entry["name"]) found = &g;
            ASSERT_NE(found, nullptr) << kind << " " << entry["name"];
            EXPECT_EQ(*found, entry) << kind << " " << entry["name"];
        }
    }
}

// Every look card in the fixture panel, with the price text on its locked side.
void eachCard(const json& o, int& cards) {
    for (const json& c : o.value("components", json::array())) {
        if (c["type"] != "unlockCharcters") continue;
        ++cards;
        int n = c["fields"]["charcterNo"];
        std::string price;
        for (const json& child : o["children"])
            if (child["name"] == "Locked")
                for (const json& part : child["children"])
                    if (part["name"] == "Price")
                        for (const json& pc : part["components"])
                            if (pc["type"] == "Text") price = pc["fields"]["text"];
        EXPECT_EQ(price, std::to_string(unlockCharcters::priceOf(n))) << o["name"];
    }
    for (const json& child : o.value("children", json::array()))
        eachCard(child, cards);
}

TEST(LookContent, EveryCardShowsThePriceItCharges) {
    json scene = readJson(kFixture / "scenes" / "LookCards.json");
    int cards = 0;
    for (const json& o : scene["objects"])
        eachCard(o, cards);
    EXPECT_EQ(cards, 18);
}

// The game's project installed on a runtime that knows every type its scenes name.
struct GameProject {
    engine::Runtime rt;
    engine::AssetDatabase assets;
    std::string error;
    bool installed = false;

    GameProject() {
        auto& r = engine::Registry::global();
        engine::registerEngineTypes(r);
        registerGameTypes(r);
        registerLooksTypes(r);
        registerPresentationTypes(r);
        auto project = engine::Project::read(kContent / "project.json", error);
        if (!project) return;
        project->install(rt, assets);
        installed = true;
    }
};

// The shipped menu's cards are copies of one card with their own set, number and price text: a
// copy given the wrong price or item shows on no page of the running game until it is bought.
TEST(LookContent, EveryCardOfTheShippedMenuShowsThePriceItCharges) {
    GameProject game;
    ASSERT_TRUE(game.installed) << game.error;
    engine::Runtime& rt = game.rt;
    ASSERT_TRUE(rt.scenes().loadSceneNow(1));
    std::map<std::string, int> perSet;
    for (unlockCharcters* card : rt.findObjectsOfType<unlockCharcters>(true)) {
        std::string name = card->gameObject().name();
        if (name == "LookCard") continue; // the template the cards are copied from
        std::string set(playerPrefsKey(card->BodyName));
        EXPECT_EQ(name, playerPrefsKey(card->BodyName, card->charcterNo));
        ++perSet[set];
        std::string path = "Canvas/Character/Tabs/Pages/" + set + "Cards/" + name;
        EXPECT_EQ(rt.findByPath(path), &card->gameObject()) << path;
        engine::GameObject* price = rt.findByPath(path + "/Locked/Price");
        ASSERT_NE(price, nullptr) << path;
        EXPECT_EQ(price->getComponent<engine::Text>()->text(),
                  std::to_string(unlockCharcters::priceOf(card->charcterNo)))
            << name;
    }
    EXPECT_EQ(perSet,
              (std::map<std::string, int>{{"Diaper", 4}, {"Dress", 6}, {"Hair", 4}, {"Skin", 4}}));
}

// A dress card naming a texture the project does not list: the file is refused with one message
// naming the file, the card and the field, and nothing of it is left half-built.
TEST(LookContent, ACardNamingATextureTheProjectLacksIsRefusedByName) {
    GameProject game;
    ASSERT_TRUE(game.installed) << game.error;
    engine::Runtime& rt = game.rt;
    engine::AssetDatabase& assets = game.assets;
    std::string error;
    auto file = engine::SceneFile::parse(
        R"({"objects": [{"name": "Dress9", "components": [{"type": "unlockCharcters", "fields":
            {"BodyName": "Dress", "charcterNo": 9, "setMaterial": ["Dress"],
             "setTextures": ["dress9"]}}]}]})",
        "cards.json", error);
    ASSERT_TRUE(file) << error;
    EXPECT_FALSE(file->build(rt, error, nullptr, nullptr, &assets));
    EXPECT_NE(error.find("cards.json"), std::string::npos) << error;
    EXPECT_NE(error.find("Dress9"), std::string::npos) << error;
    EXPECT_NE(error.find("unlockCharcters.setTextures"), std::string::npos) << error;
    EXPECT_NE(error.find("'dress9'"), std::string::npos) << error;
    EXPECT_EQ(rt.find("Dress9"), nullptr);
}

} // namespace
} // namespace looks::test
