// The front-end's parts that need no window: generated textures, key names, frame statistics.
#include "frontend/FrameStats.h"
#include "frontend/InputMapper.h"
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
        stats.add(i < 30 ? 0.5 : 0.010, 40, 1000);
    std::string r = stats.report();
    EXPECT_THAT(r, HasSubstr("fps: 150 frames, "));
    EXPECT_THAT(r, HasSubstr("median 10.00 ms"));
    EXPECT_THAT(r, HasSubstr("max 500.00 ms"));
    EXPECT_THAT(r, HasSubstr("fps: frames 30-119 100.00 fps\n"));
    EXPECT_THAT(r, HasSubstr("per frame 40 draw calls, 1000 triangles; peak memory "));
}

} // namespace
