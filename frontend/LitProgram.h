// The lit shader, compiled in variants: what a draw does not need (a texture lookup for a plain
// colour, the shadow map without a shadowing sun, point lights the scene does not have, fog
// with no fog) is left out of the program, not skipped by a branch. A software rasteriser runs
// both sides of a branch for its whole block of pixels, so a skipped lookup still costs.
//
// The ball variant draws a plain sphere from a fan over its outline (Resources::ballFan): the
// vertex shader puts the fan's rim on the circle where the eye's lines touch the sphere and its
// hub on the point nearest the eye; each pixel then finds where its ray meets the sphere and
// lights that point (normal, shadow, point lights), so the ball is round and lit as the true
// sphere at any size, for a few triangles that all face the eye. Its depth is the fan's, a
// little behind the surface: only where another object cuts into the ball does that show.
//
// The cylinder variant draws a plain cylinder, under any turn and scale, as only what the eye
// sees of it (Resources::cylinderInView): the vertex shader puts strips on the side between
// the two lines where the eye's lines touch it, and a disc on the end the eye looks onto; it is
// lit as a mesh is. Its outline is then exact along the side, for fewer triangles, none facing
// away: a cylinder's mesh sends every segment's strip. (Lit at each pixel from its true
// surface, as a ball is, it drew slower: its pixels are many.)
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
    /// A round primitive drawn from what the eye sees of it: a sphere as a fan over its outline
    /// (Resources::ballFan), a cylinder as its near side and end (Resources::cylinderInView).
    enum class Outline { None, Ball, Cylinder };
    Outline outline = Outline::None;

    static constexpr int kMaxPointLights = 4;
    /// A number below kCount naming this variant.
    int index() const;
    static constexpr int kCount = 2 * 2 * (kMaxPointLights + 1) * 2 * 2 * 3;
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
