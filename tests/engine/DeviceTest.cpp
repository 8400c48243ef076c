// What the game asks of the device: which web addresses are opened, the screen turning with the
// orientation, and which assets a low-memory unload lets go.
#include "engine/assets/Assets.h"
#include "engine/assets/UnusedAssets.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct UrlCase {
    const char* url;
    bool opened;
};

TEST(Application, OpensHttpAndHttpsAddressesOnlyAndNeverAnEmptyOne) {
    Runtime rt;
    LogCapture log;
    const UrlCase cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/games?from=crindle&page=2#top", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\ttab", false},
        {"https://example.org/\nnext", false},
        {"https://example.org/\x7f", false},
        {" https://example.org", false},
        {"https://example.org/$(reboot)'", false},
        {"ftp://example.org", false},
    };
    std::vector<std::string> opened;
    for (const UrlCase& c : cases) {
        EXPECT_EQ(Application::openURL(c.url), c.opened) << '"' << c.url << '"';
        if (c.opened) opened.emplace_back(c.url);
    }
    EXPECT_EQ(rt.application().openedUrls, opened);
    // Every refusal says so, except the empty address: a link not set yet is not a fault.
    EXPECT_EQ(log.count("Refused to open the address"), 10);
}

TEST(Application, TurningTheDeviceSwapsTheScreensSidesWhenTheyDoNotFit) {
    Runtime rt;
    EXPECT_EQ(Application::screenWidth(), 1280);
    EXPECT_EQ(Application::screenHeight(), 720);
    EXPECT_EQ(Application::orientation(), ScreenOrientation::LandscapeLeft); // as it is held
    Application::setScreenSize(1080, 1920);
    EXPECT_EQ(Application::orientation(), ScreenOrientation::Portrait);
    Application::setScreenSize(1280, 720);
    Application::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Application::screenWidth(), 720);
    EXPECT_EQ(Application::screenHeight(), 1280);
    Application::setOrientation(ScreenOrientation::PortraitUpsideDown); // already upright
    EXPECT_EQ(Application::screenWidth(), 720);
    Application::setOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Application::screenWidth(), 720);
    EXPECT_EQ(Application::orientation(), ScreenOrientation::Portrait);
    Application::setOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Application::screenWidth(), 1280);
    EXPECT_TRUE(isLandscape(Application::orientation()));

    LogCapture log;
    Application::setScreenSize(0, 500);
    EXPECT_EQ(log.count("Refused the screen size 0x500"), 1);
    EXPECT_EQ(Application::screenHeight(), 720);
}

TEST(Resources, UnloadingLetsGoOfWhatNothingHoldsAndKeepsTheRest) {
    Runtime rt;
    AssetDatabase& db = AssetDatabase::global();
    db.clear();
    auto shown = std::make_shared<Sprite>(); // on an image: in use, and so its texture
    shown->name = "coin";
    shown->texture = db.findOrMake<Texture>("coins");
    db.add(shown);
    auto spare = std::make_shared<Sprite>(); // on nothing: unused, as its own texture
    spare->name = "old";
    spare->texture = db.findOrMake<Texture>("oldTexture");
    db.add(spare);
    auto shared = db.findOrMake<Texture>("sheet"); // one unused sprite and one in use hold it
    db.findOrMake<Sprite>("a")->texture = shared;
    auto heldSprite = db.findOrMake<Sprite>("b");
    heldSprite->texture = shared;
    shared.reset();
    db.findOrMake<AudioClip>("jingle");
    rt.createObject("Coin").addComponent<Image>().setSprite(shown);
    shown.reset();
    spare.reset();

    std::vector<AssetName> told;
    int token = Resources::addUnloadListener([&](const std::vector<AssetName>& n) { told = n; });
    LogCapture log;
    std::vector<AssetName> unused = Resources::unloadUnusedAssets();
    Resources::removeUnloadListener(token);
    EXPECT_EQ(
        unused,
        (std::vector<AssetName>{
            {"audio", "jingle"}, {"sprite", "a"}, {"sprite", "old"}, {"texture", "oldTexture"}}));
    EXPECT_EQ(told, unused);
    EXPECT_EQ(log.count("Unloaded 4 unused assets"), 1);
    // The table still names everything, so a scene can still find an unloaded asset.
    EXPECT_NE(db.find<Sprite>("old"), nullptr);
    db.clear();
}

} // namespace
