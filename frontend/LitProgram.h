// The lit shader, compiled in variants: what a draw does not need (a texture lookup for a plain
// colour, the shadow map without a shadowing sun, point lights the scene does not have, fog
// with no fog) is left out of the program, not skipped by a branch. A software rasteriser runs
// both sides of a branch for its whole block of pixels, so a skipped lookup still costs.
#pragma once

#include "frontend/Gl.h"

#include <array>
#include <string>

namespace frontend {

struct LitVariant {
    bool textured = false;
    bool shadowed = false;
    int pointLights = 0; // 0 to kMaxPointLights
    bool fog = false;
    bool sunlit = true; // false: nothing drawn faces the sun (no shadow, no highlight)

    static constexpr int kMaxPointLights = 4;
    /// A number below kCount naming this variant.
    int index() const;
    static constexpr int kCount = 2 * 2 * (kMaxPointLights + 1) * 2 * 2;
};

/// One compiled variant and where its uniforms are.
struct LitProgram {
    GlProgram program;
    GLint viewProj = -1, lightViewProj = -1, tex = -1, shadow = -1, sunDir = -1, sunColor = -1,
          ambient = -1, eye = -1, fogColor = -1, fogDensity = -1;
    std::array<GLint, LitVariant::kMaxPointLights> pointPos{}, pointColor{};
    unsigned stamp = 0; // which camera's values the uniforms hold (its user's count)
};

/// Compiles `v`; false with `error` when the driver refuses it.
bool compileLit(const LitVariant& v, LitProgram& out, std::string& error);

/// The depth-only program of the shadow pass (its one uniform is "uViewProj").
GLuint linkDepthProgram(std::string& error);

} // namespace frontend
