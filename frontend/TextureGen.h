// Textures drawn at load by small generators, so the game ships no image files copied from
// elsewhere: a texture with no file is drawn from its name (clothes' prints, a floor's planks, a
// wall's plaster, a fabric's weave, skin, water's ripples, a checker; anything else a soft
// noise). The same name always gives the same pixels.
#pragma once

#include <string_view>
#include <vector>

namespace frontend {

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // width * height * 4, top row first

    unsigned char* at(int x, int y) { return &rgba[static_cast<std::size_t>((y * width + x) * 4)]; }
};

/// The generator picked by words in the name: "dress"/"diaper"/"nappy"/"clothes"/"skirt"/"shirt"
/// (a print on a light ground for the material's colour to tint, tiling: the print's own word
/// if the name has one, "stripe", "dot"/"polka", "check"/"gingham"/"plaid", "flower"/"floral",
/// "knit"/"wool", "heart", "star", "argyle"/"diamond", "quilt"; else by the name's number:
/// dresses 1 stripes, 2 dots, 3 gingham, 4 flowers, 5 knit, 6 hearts, on from 1 again; the
/// dresses of a "video" 1 stars, 2 argyle; diapers, on quilted padding, 1 plain, 2 dots,
/// 3 hearts, 4 stars), "floor"/"wood"/"plank", "wall"/"plaster",
/// "fabric"/"cloth"/"pyjama"/"blanket", "skin", "water"/"ripple"/"pool", "checker"/"tile";
/// else noise. Sizes below 1 or above 2048 become 256.
Pixels generateTexture(std::string_view name, int width, int height);
/// The 256x256 checker of 32-pixel squares, white and dark grey.
Pixels checkerTexture(int size = 256, int square = 32);
Pixels checkerTexture(int width, int height, int square);
/// What stands in for a texture that cannot be read: magenta and black squares, 64x64.
Pixels placeholderTexture();

} // namespace frontend
