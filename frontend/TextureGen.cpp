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
