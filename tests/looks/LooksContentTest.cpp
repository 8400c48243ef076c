// The look content: the game's project lists every texture, sprite and material the look
// fixture uses (the card panel is merged into the main menu from there), and every card's price
// text is the price the card charges; a card naming a texture the project lacks is refused.
#include "engine/registry/EngineTypes.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scenefile/Project.h"
#include "engine/scenefile/SceneFile.h"
#include "game/GameTypes.h"
#include "looks/LooksTypes.h"
#include "looks/unlockCharcters.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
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

// A dress card naming a texture the project does not list: the file is refused with one message
// naming the file, the card and the field, and nothing of it is left half-built.
TEST(LookContent, ACardNamingATextureTheProjectLacksIsRefusedByName) {
    auto& r = engine::Registry::global();
    engine::registerEngineTypes(r);
    registerGameTypes(r);
    registerLooksTypes(r);
    engine::Runtime rt;
    engine::AssetDatabase assets;
    std::string error;
    auto project = engine::Project::read(kContent / "project.json", error);
    ASSERT_TRUE(project) << error;
    project->install(rt, assets);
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
