// Textures drawn at load by small generators, so the game ships no image files copied from
// elsewhere: a texture with no file is drawn from its name (a floor's planks, a wall's plaster,
// a fabric's weave, skin, water's ripples, a checker; anything else a soft noise). The same
// name always gives the same pixels.
#pragma once

#include <string_view>
#include <vector>

namespace frontend {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // width * height * 4, top row first

    unsigned char* at(int x, int y) { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
};

/// The generator picked by words in the name: "floor"/"wood"/"plank", "wall"/"plaster",
/// "fabric"/"cloth"/"pyjama"/"blanket", "skin", "water"/"ripple"/"pool", "checker"/"tile";
/// else noise. Sizes below 1 or above 2048 become 256.
Pixels generateTexture(std::string_view name, int width, int height);
/// The 256x256 checker of 32-pixel squares, white and dark grey.
Pixels checkerTexture(int size = 256, int square = 32);
Pixels checkerTexture(int width, int height, int square);
/// What stands in for a texture that cannot be read: magenta and black squares, 64x64.
Pixels placeholderTexture();

} // namespace frontend
