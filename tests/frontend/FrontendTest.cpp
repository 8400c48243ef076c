// The front-end's parts that need no window: generated textures, key names, frame statistics,
// where the sandbox services' overlay puts things and what a click on it hits, where big boxes
// are cut into cells.
#include "frontend/FrameStats.h"
#include "frontend/InputMapper.h"
#include "frontend/SceneRenderer.h"
#include "frontend/ServiceOverlay.h"
#include "frontend/TextureGen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using ::testing::HasSubstr;

namespace {

std::size_t distinctColours(const frontend::Pixels& p) {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        seen.insert(
            static_cast<std::uint32_t>(p.rgba[i] | (p.rgba[i + 1] << 8) | (p.rgba[i + 2] << 16)));
    return seen.size();
}

TEST(TextureGen, EachKindIsDrawnTheSameEveryTimeAndIsNotFlat) {
    const char* names[] = {"floorWood", "wallPlaster", "blanketFabric", "babySkin",
                           "poolWater", "checker",     "anythingElse"};
    std::set<std::vector<unsigned char>> kinds;
    for (const char* name : names) {
        frontend::Pixels a = frontend::generateTexture(name, 64, 32);
        ASSERT_EQ(a.rgba.size(), 64u * 32u * 4u) << name;
        EXPECT_EQ(a.rgba, frontend::generateTexture(name, 64, 32).rgba) << name;
        EXPECT_GT(distinctColours(a), 1u) << name;
        kinds.insert(a.rgba);
    }
    EXPECT_EQ(kinds.size(), std::size(names)); // every generator draws something of its own
    // Sizes out of range fall back to 256.
    EXPECT_EQ(frontend::generateTexture("wall", 0, 99999).width, 256);
    EXPECT_EQ(frontend::generateTexture("wall", 0, 99999).height, 256);

    frontend::Pixels checker = frontend::checkerTexture();
    EXPECT_EQ(checker.at(0, 0)[0], 255);
    EXPECT_EQ(checker.at(32, 0)[0], 51);
    EXPECT_EQ(checker.at(32, 32)[0], 255);
    frontend::Pixels missing = frontend::placeholderTexture();
    EXPECT_EQ(std::vector<unsigned char>(missing.at(0, 0), missing.at(0, 0) + 4),
              (std::vector<unsigned char>{255, 0, 255, 255}));
}

/// The mean difference between two columns (or rows) of pixels.
double lineDifference(const frontend::Pixels& p, int a, int b, bool columns) {
    double sum = 0;
    int n = columns ? p.height : p.width;
    for (int i = 0; i < n; ++i) {
        const unsigned char* pa =
            p.rgba.data() +
            4 * static_cast<std::size_t>(columns ? i * p.width + a : a * p.width + i);
        const unsigned char* pb =
            p.rgba.data() +
            4 * static_cast<std::size_t>(columns ? i * p.width + b : b * p.width + i);
        for (int k = 0; k < 3; ++k)
            sum += std::abs(pa[k] - pb[k]);
    }
    return sum / n;
}

TEST(TextureGen, ClothesArePrintedByTheirNamesAndTile) {
    // The wardrobe's textures each have a print of their own, in colour, that repeats without a
    // seam (materials tile them).
    const char* wardrobe[] = {"dress1",  "dress2",  "dress3",       "dress4",
                              "dress5",  "dress6",  "dress_video1", "dress_video2",
                              "diaper1", "diaper2", "diaper3",      "diaper4"};
    std::set<std::vector<unsigned char>> prints;
    for (const char* name : wardrobe) {
        frontend::Pixels p = frontend::generateTexture(name, 128, 128);
        EXPECT_EQ(p.rgba, frontend::generateTexture(name, 128, 128).rgba) << name;
        EXPECT_GT(distinctColours(p), 3u) << name; // not flat, not a two-colour stand-in
        prints.insert(p.rgba);
        double interior = 0;
        for (bool columns : {true, false}) {
            for (int i = 1; i < 127; ++i)
                interior = std::max(interior, lineDifference(p, i, i + 1, columns));
            EXPECT_LE(lineDifference(p, 127, 0, columns), interior)
                << name << (columns ? ": the left and right edges" : ": the top and bottom");
        }
        if (std::string(name) != "diaper1") { // the plain quilted one
            std::size_t coloured = 0;
            for (std::size_t i = 0; i < p.rgba.size(); i += 4)
                coloured += std::max({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}) -
                                std::min({p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]}) >
                            60;
            EXPECT_GT(coloured, p.rgba.size() / 4 / 20) << name << ": the print has colour";
        }
    }
    EXPECT_EQ(prints.size(), std::size(wardrobe));

    // A print's own word picks it over the number; numbers past the last print wrap; a print
    // word that names another kind ("check") stays a print.
    struct Same {
        const char* a;
        const char* b;
    } same[] = {{"dress_stripes", "dress1"},  {"skirt_polka_dots", "dress2"},
                {"dress_check", "dress3"},    {"shirt_floral", "dress4"},
                {"dress7", "dress1"},         {"dress_video3", "dress_video1"},
                {"diaper_hearts", "diaper3"}, {"clothes", "dress1"}};
    for (const Same& c : same)
        EXPECT_EQ(frontend::generateTexture(c.a, 64, 64).rgba,
                  frontend::generateTexture(c.b, 64, 64).rgba)
            << c.a << " and " << c.b;
}

TEST(SceneRenderer, BigBoxesAreCutFineNearALampAndCoarseElsewhere) {
    using frontend::SceneRenderer;
    // The widest step between two cuts, in world units, and whether those within the lamp's
    // reach are one cell apart.
    auto steps = [](const std::vector<float>& lines, float size, float lamp) {
        float widest = 0;
        bool fineNearLamp = true;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            float a = lines[i - 1] * size, b = lines[i] * size;
            widest = std::max(widest, b - a);
            if (std::fabs(a - lamp) <= SceneRenderer::kLampReach &&
                std::fabs(b - lamp) <= SceneRenderer::kLampReach)
                fineNearLamp = fineNearLamp && b - a <= SceneRenderer::kCellSize + 1e-4f;
        }
        return std::pair{widest, fineNearLamp};
    };
    struct Case {
        const char* what;
        float size;
        std::vector<float> lamps;
        std::size_t cuts;
        float widest; // world units
    } cases[] = {
        {"no lamp: every third line", 20, {}, 8, 3},
        {"a lamp at 5: every line within its reach", 20, {5}, 12, 3},
        {"a lamp beyond the end: as with none", 20, {30}, 8, 3},
        {"a mirrored box (negative scale)", -20, {}, 8, 3},
        {"a small box: its ends only", 0.8f, {0.1f}, 2, 0.8f},
        {"a long box: at most kMaxCells cells", 200, {}, 23, 200.0f / 64 * 3},
    };
    for (const Case& c : cases) {
        std::vector<float> lines = SceneRenderer::cellLines(c.size, c.lamps);
        ASSERT_GE(lines.size(), 2u) << c.what;
        EXPECT_FLOAT_EQ(lines.front(), -0.5f) << c.what;
        EXPECT_FLOAT_EQ(lines.back(), 0.5f) << c.what;
        EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end())) << c.what;
        EXPECT_EQ(lines.size(), c.cuts) << c.what;
        auto [widest, fine] = steps(lines, std::fabs(c.size), c.lamps.empty() ? 1e9f : c.lamps[0]);
        EXPECT_NEAR(widest, c.widest, 1e-3) << c.what;
        EXPECT_TRUE(fine) << c.what;
    }
}

TEST(InputMapper, KeysGetTheNamesTheGameReads) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_w, "W"},   {SDLK_f, "F"},           {SDLK_SPACE, "Space"}, {SDLK_LSHIFT, "LeftShift"},
        {SDLK_c, "C"},   {SDLK_ESCAPE, "Escape"}, {SDLK_1, "Alpha1"},    {SDLK_UP, "UpArrow"},
        {SDLK_F5, "F5"}, {SDLK_PRINTSCREEN, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(frontend::keyName(c.key), c.name);
}

TEST(FrameStats, ReportsTheSteadyWindowAndTheDrawFigures) {
    frontend::FrameStats stats;
    EXPECT_EQ(stats.report(), "");
    // Thirty slow warm-up frames, then steady 10 ms frames.
    for (int i = 0; i < 150; ++i)
        stats.add(i < 30 ? 0.5 : 0.010, 40, 1000, i / 50);
    std::string r = stats.report();
    EXPECT_THAT(r, HasSubstr("fps: 150 frames, "));
    EXPECT_THAT(r, HasSubstr("median 10.00 ms"));
    EXPECT_THAT(r, HasSubstr("max 500.00 ms"));
    EXPECT_THAT(r, HasSubstr("fps: frames 30-119 100.00 fps\n"));
    EXPECT_THAT(r, HasSubstr("per frame 40 draw calls, 1000 triangles; peak memory "));
    EXPECT_THAT(r, HasSubstr("fps: shadow map drawn 2 times in 150 frames\n"));
}

TEST(ServiceOverlay, BannersSitAtTheirPositions) {
    using P = platform::AdPosition;
    struct Case {
        P position;
        float x, y; // lower left corner of a 320 x 50 strip on a 1280 x 720 screen
    } cases[] = {{P::Top, 480, 670},      {P::Bottom, 480, 0},   {P::TopLeft, 0, 670},
                 {P::TopRight, 960, 670}, {P::BottomLeft, 0, 0}, {P::BottomRight, 960, 0},
                 {P::Center, 480, 335}};
    for (const Case& c : cases) {
        engine::Rect r = frontend::bannerRect(c.position, {320, 50}, 1280, 720);
        EXPECT_EQ(r.min.x, c.x) << platform::toString(c.position);
        EXPECT_EQ(r.min.y, c.y) << platform::toString(c.position);
        EXPECT_EQ(r.size.x, 320);
    }
    // On a high-density screen a banner's size is in density-independent pixels; a full-width
    // adaptive banner never runs past the screen.
    platform::ScreenView view;
    view.banners.push_back({1, "b", platform::AdSize::standard(), P::Bottom});
    view.banners.push_back({2, "w", platform::AdSize::anchoredAdaptive(2000), P::Top});
    auto layout = frontend::layoutOverlay(view, 1280, 720, 2);
    EXPECT_EQ(layout.parts.front().rect.size.x, 640);
    EXPECT_EQ(layout.parts.front().rect.size.y, 100);
    EXPECT_EQ(layout.parts[4].rect.size.x, 1280);
    EXPECT_FALSE(layout.modal);
}

TEST(ServiceOverlay, ClicksHitTheTopmostPartThatTakesThem) {
    using Kind = frontend::OverlayAction::Kind;
    platform::ScreenView view;
    view.personAtScreen = true;
    view.banners.push_back({1, "b", platform::AdSize::standard(), platform::AdPosition::Bottom});
    platform::ScreenAd ad;
    ad.id = 7;
    ad.byPerson = true;
    view.ads.push_back(ad);
    auto layout = frontend::layoutOverlay(view, 1280, 720, 1);
    EXPECT_TRUE(layout.modal);
    struct Case {
        float x, y;
        Kind kind;
    } cases[] = {
        {1190, 680, Kind::CloseAd}, // the close button, top right
        {640, 360, Kind::ClickAd},  // the creative
        {80, 680, Kind::ClickAd},   // the badge is part of the ad
        {640, 20, Kind::ClickAd},   // the ad covers the banner
    };
    for (const Case& c : cases) {
        auto hit = layout.hit({c.x, c.y});
        ASSERT_TRUE(hit) << c.x << "," << c.y;
        EXPECT_EQ(hit->kind, c.kind) << c.x << "," << c.y;
        EXPECT_EQ(hit->id, 7u);
    }
    // An ad the viewer setting decides is drawn the same but swallows clicks; a consent form
    // goes over it.
    view.ads[0].byPerson = false;
    view.consentForms.push_back({3, true});
    layout = frontend::layoutOverlay(view, 1280, 720, 1);
    EXPECT_EQ(layout.hit({1190, 680})->kind, Kind::Block);
    EXPECT_EQ(layout.hit({640, 360})->kind, Kind::Block); // the panel itself
    EXPECT_FALSE(frontend::layoutOverlay({}, 1280, 720, 1).hit({10, 10}));
}

} // namespace
