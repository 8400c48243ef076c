#include "frontend/TextureGen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>

namespace frontend {

namespace {

bool has(const std::string& lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

/// Smooth value noise in 0..1, tiling with period `period` cells.
struct Noise {
    std::uint32_t seed;
    float lattice(int x, int y, int period) const {
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
        std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 374761393u) ^
                          (static_cast<std::uint32_t>(y) * 668265263u);
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>(h & 0xffff) / 65535.0f;
    }
    float at(float u, float v, int period) const {
        float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
        float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }
    float fractal(float u, float v) const {
        return 0.5f * at(u, v, 4) + 0.3f * at(u, v, 8) + 0.2f * at(u, v, 16);
    }
};

unsigned char byte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

template <class F> Pixels fill(int w, int h, F shade) {
    Pixels p{w, h, std::vector<unsigned char>(static_cast<std::size_t>(w * h * 4))};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float rgb[3];
            shade((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                  (static_cast<float>(y) + 0.5f) / static_cast<float>(h), rgb);
            unsigned char* px = p.at(x, y);
            px[0] = byte(rgb[0]);
            px[1] = byte(rgb[1]);
            px[2] = byte(rgb[2]);
            px[3] = 255;
        }
    return p;
}

/// Prints for clothes, each on a light ground that the material's colour tints.
enum class Print { Stripes, Dots, Gingham, Floral, Knit, Hearts, Stars, Argyle, Quilt };

struct Rgb3 {
    float r, g, b;
};

Rgb3 mix(Rgb3 a, Rgb3 b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/// How much of a pixel lies inside an edge at distance `d` (negative inside), `aa` wide.
float inside(float d, float aa) {
    return std::clamp(0.5f - d / aa, 0.0f, 1.0f);
}

/// Where (u, v) falls in a grid of `n` by `n` cells, every other row shifted by half a cell
/// when `staggered`: the cell's indices and the point in it from -1 to 1.
struct Cell {
    int x, y;
    float lx, ly;
};
Cell cellOf(float u, float v, int n, bool staggered) {
    float y = v * static_cast<float>(n);
    int row = static_cast<int>(std::floor(y));
    float x = u * static_cast<float>(n) + (staggered && (row & 1) ? 0.5f : 0.0f);
    int column = static_cast<int>(std::floor(x));
    return {((column % n) + n) % n, row, (x - static_cast<float>(column)) * 2 - 1,
            (y - static_cast<float>(row)) * 2 - 1};
}

/// The first number in the name ("dress3": 3), or 0.
int numberIn(const std::string& lower) {
    auto at = lower.find_first_of("0123456789");
    if (at == std::string::npos) return 0;
    int n = 0;
    for (std::size_t i = at; i < lower.size() && std::isdigit(static_cast<unsigned char>(lower[i]));
         ++i)
        n = std::min(n * 10 + (lower[i] - '0'), 1000000);
    return n;
}

/// The print a clothes texture's name asks for: a print's own word, else the name's number in
/// the wardrobe's order (dresses, the dresses unlocked by a video, diapers).
Print printFor(const std::string& lower) {
    static const std::pair<const char*, Print> words[] = {
        {"stripe", Print::Stripes},  {"dot", Print::Dots},       {"polka", Print::Dots},
        {"gingham", Print::Gingham}, {"check", Print::Gingham},  {"plaid", Print::Gingham},
        {"flower", Print::Floral},   {"floral", Print::Floral},  {"knit", Print::Knit},
        {"wool", Print::Knit},       {"heart", Print::Hearts},   {"star", Print::Stars},
        {"argyle", Print::Argyle},   {"diamond", Print::Argyle}, {"quilt", Print::Quilt}};
    for (auto [word, print] : words)
        if (lower.find(word) != std::string::npos) return print;
    static const Print dresses[] = {Print::Stripes, Print::Dots, Print::Gingham,
                                    Print::Floral,  Print::Knit, Print::Hearts};
    static const Print special[] = {Print::Stars, Print::Argyle};
    static const Print diapers[] = {Print::Quilt, Print::Dots, Print::Hearts, Print::Stars};
    int n = std::max(numberIn(lower), 1) - 1;
    if (has(lower, {"diaper", "nappy"})) return diapers[n % std::size(diapers)];
    if (has(lower, {"video", "special"})) return special[n % std::size(special)];
    return dresses[n % std::size(dresses)];
}

/// A heart about 2 wide at the origin, its point down (v grows upwards on a mesh): negative
/// inside. The curve is an implicit one; its value over its slope is close to the distance.
float heartDistance(float x, float y) {
    auto f = [](float px, float py) {
        px *= 1.15f;
        py = py * 1.2f + 0.2f;
        float a = px * px + py * py - 1;
        return a * a * a - px * px * py * py * py;
    };
    const float e = 1e-3f;
    float v = f(x, y);
    float gx = (f(x + e, y) - v) / e, gy = (f(x, y + e) - v) / e;
    return v / std::max(std::sqrt(gx * gx + gy * gy), 1e-3f);
}

/// A five-pointed star of outer radius `outer`, one point up: negative inside.
float starDistance(float x, float y, float outer) {
    constexpr float kPi = 3.14159265f;
    const float sector = 2 * kPi / 5;
    // Folded into the half-sector between a point (angle 0) and the notch beside it.
    float angle = std::atan2(x, y);
    angle = std::fabs(angle - sector * std::round(angle / sector));
    float r = std::sqrt(x * x + y * y);
    float px = r * std::sin(angle), py = r * std::cos(angle);
    float inner = outer * 0.42f;
    float ax = 0, ay = outer;
    float bx = inner * std::sin(sector / 2), by = inner * std::cos(sector / 2);
    // The edge from the point to the notch; the inside is towards the centre.
    float ex = bx - ax, ey = by - ay, length = std::sqrt(ex * ex + ey * ey);
    return ((py - ay) * ex - (px - ax) * ey) / length;
}

Pixels fabricTexture(const std::string& lower, int width, int height) {
    const Print print = printFor(lower);
    const bool diaper = print == Print::Quilt || has(lower, {"diaper", "nappy"});
    const float aa = 2.0f / static_cast<float>(std::min(width, height)); // a pixel or two
    // Diapers are printed small and pale over padding; dresses larger and brighter.
    const int scale = diaper ? 2 : 1;
    const auto threadsU = static_cast<float>(std::max(1, width / 4)),
               threadsV = static_cast<float>(std::max(1, height / 4));
    return fill(width, height, [&](float u, float v, float* c) {
        Rgb3 ground{0.97f, 0.96f, 0.94f};
        Rgb3 out = ground;
        switch (print) {
        case Print::Stripes: {
            // Wide coloured bands with a thin accent line between them.
            float x = u * 10 * static_cast<float>(scale);
            float f = x - std::floor(x);
            float band = inside(std::fabs(f - 0.3f) - 0.2f, aa * 10);
            float line = inside(std::fabs(f - 0.75f) - 0.04f, aa * 10);
            out = mix(mix(ground, {0.45f, 0.62f, 0.92f}, band), {0.95f, 0.82f, 0.35f}, line);
            break;
        }
        case Print::Dots: {
            Cell cell = cellOf(u, v, 8 * scale, true);
            float d = std::sqrt(cell.lx * cell.lx + cell.ly * cell.ly) - 0.45f;
            out = mix(ground, diaper ? Rgb3{0.55f, 0.75f, 0.95f} : Rgb3{0.9f, 0.25f, 0.4f},
                      inside(d, aa * 16 * static_cast<float>(scale)));
            break;
        }
        case Print::Gingham: {
            // Bands both ways: one colour where one crosses the ground, darker where two cross.
            auto band = [&](float t) {
                float f = t * 8 - std::floor(t * 8);
                return inside(std::fabs(f - 0.5f) - 0.25f, aa * 8);
            };
            float k = (band(u) + band(v)) * 0.5f;
            out = mix(ground, {0.85f, 0.2f, 0.3f}, k * 0.9f);
            break;
        }
        case Print::Floral: {
            // Five-petalled flowers on a staggered grid, each turned its own way, with a
            // yellow heart and a leaf.
            Cell cell = cellOf(u, v, 4, true);
            std::uint32_t h = static_cast<std::uint32_t>(cell.x * 73856093) ^
                              static_cast<std::uint32_t>(cell.y * 19349663);
            h = (h ^ (h >> 13)) * 1274126177u;
            float turn = static_cast<float>(h & 0xff) / 255.0f * 6.2831853f;
            float r = std::sqrt(cell.lx * cell.lx + cell.ly * cell.ly);
            float a = std::atan2(cell.ly, cell.lx) + turn;
            float petals = r - (0.32f + 0.28f * std::fabs(std::cos(a * 2.5f)));
            float heart = r - 0.14f;
            float lx = cell.lx - 0.55f, ly = cell.ly + 0.5f;
            float leaf = std::sqrt(lx * lx * 4 + ly * ly) - 0.3f;
            Rgb3 petal = (h >> 8) & 1 ? Rgb3{0.95f, 0.45f, 0.6f} : Rgb3{0.7f, 0.5f, 0.9f};
            out = mix(ground, {0.45f, 0.7f, 0.4f}, inside(leaf, aa * 8));
            out = mix(out, petal, inside(petals, aa * 8));
            out = mix(out, {0.98f, 0.85f, 0.3f}, inside(heart, aa * 8));
            break;
        }
        case Print::Knit: {
            // Columns of V stitches: each half a slanted loop, shaded like yarn, with a band of
            // a second colour every few rows.
            Cell cell = cellOf(u, v, 16, false);
            float side = cell.lx < 0 ? 1.0f : -1.0f;
            float x = (cell.lx + side * 0.5f) * 2, y = cell.ly;
            float sx = x * 0.87f - side * y * 0.5f, sy = side * x * 0.5f + y * 0.87f;
            float loop = std::clamp(1 - (sx * sx * 1.8f + sy * sy * 0.5f), 0.0f, 1.0f);
            bool band = (cell.y % 8) == 3 || (cell.y % 8) == 4;
            Rgb3 yarn = band ? Rgb3{0.96f, 0.94f, 0.88f} : Rgb3{0.85f, 0.35f, 0.5f};
            float k = 0.55f + 0.45f * std::sqrt(loop);
            out = {yarn.r * k, yarn.g * k, yarn.b * k};
            break;
        }
        case Print::Hearts: {
            Cell cell = cellOf(u, v, 6 * scale, true);
            float d = heartDistance(cell.lx * 1.7f, cell.ly * 1.7f);
            out = mix(ground, diaper ? Rgb3{0.95f, 0.6f, 0.7f} : Rgb3{0.85f, 0.15f, 0.3f},
                      inside(d, aa * 10 * static_cast<float>(scale)));
            break;
        }
        case Print::Stars: {
            Cell cell = cellOf(u, v, 6 * scale, true);
            float d = starDistance(cell.lx, cell.ly, 0.8f);
            Rgb3 sky = diaper ? ground : Rgb3{0.2f, 0.25f, 0.55f};
            out = mix(sky, {0.98f, 0.85f, 0.3f}, inside(d, aa * 6 * static_cast<float>(scale)));
            break;
        }
        case Print::Argyle: {
            // Diamonds in two colours, crossed by thin diagonal lines.
            float x = u * 4, y = v * 3;
            float du = x - std::floor(x) - 0.5f, dv = y - std::floor(y) - 0.5f;
            float diamond = std::fabs(du) + std::fabs(dv) - 0.5f;
            int parity = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(y))) & 1;
            Rgb3 a = parity ? Rgb3{0.55f, 0.3f, 0.65f} : Rgb3{0.3f, 0.6f, 0.6f};
            out = mix({0.92f, 0.88f, 0.8f}, a, inside(diamond, aa * 4));
            float l1 = (x + y * 4.0f / 3) * 0.5f, l2 = (x - y * 4.0f / 3) * 0.5f;
            float line = std::min(std::fabs(l1 - std::round(l1)), std::fabs(l2 - std::round(l2)));
            out = mix(out, {0.97f, 0.95f, 0.9f}, inside(line - 0.015f, aa * 3));
            break;
        }
        case Print::Quilt:
            break;
        }
        if (diaper) {
            // Padding stitched in diamonds: a soft dip at each seam.
            float a = (u + v) * 6, b = (u - v) * 6;
            float seam = std::min(std::fabs(a - std::round(a)), std::fabs(b - std::round(b)));
            float k = 0.82f + 0.18f * std::sqrt(std::clamp(seam * 2, 0.0f, 1.0f));
            out = {out.r * k, out.g * k, out.b * k};
        } else {
            // The threads of the cloth, one every four pixels.
            float weave = 0.94f + 0.06f * std::fabs(std::sin(u * 3.14159265f * threadsU) *
                                                    std::sin(v * 3.14159265f * threadsV));
            out = {out.r * weave, out.g * weave, out.b * weave};
        }
        c[0] = out.r, c[1] = out.g, c[2] = out.b;
    });
}

} // namespace

Pixels checkerTexture(int size, int square) {
    return checkerTexture(size, size, square);
}

Pixels checkerTexture(int width, int height, int square) {
    Pixels p{width, height,
             std::vector<unsigned char>(static_cast<std::size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char v = ((x / square + y / square) % 2 == 0) ? 255 : 51;
            unsigned char* px = p.at(x, y);
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    return p;
}

Pixels placeholderTexture() {
    Pixels p = checkerTexture(64, 8);
    for (std::size_t i = 0; i < p.rgba.size(); i += 4)
        if (p.rgba[i] == 255)
            p.rgba[i + 1] = 0; // white squares turn magenta
        else
            p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 0;
    return p;
}

Pixels generateTexture(std::string_view name, int width, int height) {
    if (width < 1 || width > 2048) width = 256;
    if (height < 1 || height > 2048) height = 256;
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    Noise n{hashName(name)};
    // Clothes first: their prints' names ("check") may hold another kind's word.
    if (has(lower, {"dress", "diaper", "nappy", "clothes", "skirt", "shirt"}))
        return fabricTexture(lower, width, height);
    if (has(lower, {"checker", "tile"}))
        return checkerTexture(width, height, std::max(1, width / 8));
    if (has(lower, {"floor", "wood", "plank"}))
        return fill(width, height, [&](float u, float v, float* c) {
            // Planks across u, each with its own shade, grain along v and dark seams.
            float plank = std::floor(u * 6);
            float seam = std::fabs(u * 6 - plank - 0.5f) > 0.47f ? 0.55f : 1.0f;
            float tone = 0.8f + 0.2f * n.lattice(static_cast<int>(plank), 7, 64);
            float grain = 0.85f + 0.15f * std::sin(v * 60 + 8 * n.at(u * 6, v, 4));
            float k = seam * tone * grain;
            c[0] = 0.62f * k, c[1] = 0.44f * k, c[2] = 0.27f * k;
        });
    if (has(lower, {"wall", "plaster"}))
        return fill(width, height, [&](float u, float v, float* c) {
            float k = 0.9f + 0.1f * n.fractal(u, v);
            c[0] = 0.93f * k, c[1] = 0.89f * k, c[2] = 0.80f * k;
        });
    if (has(lower, {"fabric", "cloth", "pyjama", "blanket"}))
        return fill(width, height, [&](float u, float v, float* c) {
            float weave = 0.8f + 0.2f * std::fabs(std::sin(u * 120) * std::sin(v * 120));
            float stripe = std::fmod(std::floor(u * 8), 2.0f) == 0 ? 1.0f : 0.8f;
            float k = weave * stripe;
            c[0] = 0.55f * k, c[1] = 0.68f * k, c[2] = 0.90f * k;
        });
    if (has(lower, {"skin"}))
        return fill(width, height, [&](float u, float v, float* c) {
            float k = 0.95f + 0.05f * n.fractal(u, v);
            c[0] = 0.96f * k, c[1] = 0.80f * k, c[2] = 0.69f * k;
        });
    if (has(lower, {"water", "ripple", "pool"}))
        return fill(width, height, [&](float u, float v, float* c) {
            float r = 0.5f + 0.5f * std::sin((u + 0.3f * n.at(u, v, 4)) * 40) *
                                 std::sin((v + 0.3f * n.at(v, u, 4)) * 40);
            c[0] = 0.20f + 0.25f * r, c[1] = 0.45f + 0.25f * r, c[2] = 0.75f + 0.2f * r;
        });
    return fill(width, height, [&](float u, float v, float* c) {
        float k = 0.75f + 0.25f * n.fractal(u, v);
        c[0] = c[1] = c[2] = k;
    });
}

} // namespace frontend
