/*
 * Builds the GLSL programs that draw lit instances, in many variants, and one that writes depth
 * only. compileLit turns a LitVariant into #define lines, puts them before both shared sources so
 * that each #if keeps just what the variant needs, links the result through linkProgram and looks
 * up its uniforms. The two stages declare what they pass between them under matching conditions,
 * so such a change has to be made in both. Colours are squared on the way in, lit in that linear
 * space, and brought back by a square root at the end.
 */
#include "frontend/LitProgram.h"

namespace frontend {

namespace {

// What every mesh vertex and every instance give (SceneRenderer binds them so).
const char* kInputs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iUvST;
)";

// The light that does not depend on the sun, at a point with its normal: ambient and the
// point lights, which fade linearly to nothing at their range (w holds 1 / range); one inverse
// square root gives both the distance and the direction. Meshes take it at their vertices
// (large faces are drawn divided into cells for it), balls at each pixel (a fan's vertices
// are too few).
const char* kAround = R"(
uniform vec3 uAmbient;
#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif
vec3 lightAround(vec3 n, vec3 p) {
    vec3 lit = uAmbient;
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
        vec3 d = uPointPos[i].xyz - p;
        float dd = max(dot(d, d), 1e-8);
        float inv = inversesqrt(dd);
        float att = max(1.0 - dd * inv * uPointPos[i].w, 0.0);
        lit += uPointColor[i] * (max(dot(n, d), 0.0) * inv * att);
    }
#endif
    return lit;
}
)";

// For a ball of radius 1 seen from 2 away, touch is 0.5, so the rim's normals stand 60 degrees off
// the line to the eye; the cap at 1 keeps the square root valid with the eye inside. For a
// cylinder with the eye 1 from its axis in its own space, a is acos(0.5), 60 degrees, and the
// strips span 120. The eye must be more than 0.5 from that axis, as acos has no value above 1.
// Dividing normals by the squared scale keeps them upright: under a scale of 2, x becomes 2 * x /
// 4, half.
const char* kLitVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uEye;
#if BALL
// A ball is drawn as a fan over its outline, seen from the eye; each pixel finds the ball's
// surface by its ray, from the centre, the radius squared and one over the radius.
flat out vec4 vBall; // centre, radius squared
flat out float vInvRadius;
out vec3 vWorld;
#else
out vec3 vNormal;
// Towards the sun plus towards the eye, for the highlight.
out vec3 vHalf;
// The light that does not depend on the sun (lightAround).
out vec3 vLit;
#endif
// An object's colours are the same over all of it: nothing to interpolate.
flat out vec4 vColor;
flat out vec3 vEmission;
#if TEXTURED
out vec2 vUv;
#endif
#if SHADOWED && !BALL
// The map's coordinates: the light's view with the step from -1..1 to 0..1 folded in.
uniform mat4 uLightViewProj;
out vec3 vShadow;
#endif
#if FOG
uniform float uFogDensity;
out float vFog;
#endif
vec3 toLinear(vec3 c) { return c * c; }
void main() {
#if BALL
    // A sphere primitive (radius 0.5) scaled alike on every axis: its centre and radius. The
    // fan's rim (aPos.xy on the unit circle, z 0) lies on the circle where the eye's lines
    // touch the ball, its hub (z 1) on the point nearest the eye.
    vec3 centre = iM3.xyz;
    float radius = 0.5 * length(iM0.xyz);
    vec3 toEye = uEye - centre;
    float invDist = inversesqrt(max(dot(toEye, toEye), 1e-8));
    vec3 back = toEye * invDist;
    vec3 side = normalize(cross(abs(back.y) < 0.9 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), back));
    vec3 up = cross(back, side);
    float touch = min(radius * invDist, 1.0); // the cosine between a rim normal and the eye's line
    vec3 n = aPos.z > 0.5 ? back
                          : back * touch + (side * aPos.x + up * aPos.y) * sqrt(1.0 - touch * touch);
    vec4 w = vec4(centre + radius * n, 1.0);
    vBall = vec4(centre, radius * radius);
    vInvRadius = 1.0 / radius;
    vWorld = w.xyz;
#else
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    // Objects are placed by translation, rotation and scale, so the normals' matrix is the
    // model's divided by each axis's scale squared (no general inverse needed per vertex).
    mat3 m3 = mat3(m);
    vec3 s2 = vec3(dot(m3[0], m3[0]), dot(m3[1], m3[1]), dot(m3[2], m3[2]));
#if CYLINDER
    // The side the eye sees, in the cylinder's own space (radius 0.5, ends at y -1 and 1):
    // the eye there (the model's inverse is its columns over their scales squared) and the
    // side's lines its touching lines meet, at angle +-a round the axis from the way to the
    // eye. A vertex of the strips between them is (k / n of the way from +a to -a, its end's
    // y, 0); one of the disc of the end the eye looks onto is (k / n of the way round, 0, 2),
    // or (0, 0, 1) for its middle.
    vec3 eyeOwn = (transpose(m3) * (uEye - iM3.xyz)) / s2;
    vec2 u = normalize(eyeOwn.xz), v = vec2(-u.y, u.x);
    float a = acos(0.5 / length(eyeOwn.xz));
    bool onSide = aPos.z < 0.5;
    float theta = onSide ? a - aPos.x * 2.0 * a : 6.2831853 * aPos.x;
    vec2 ring = cos(theta) * u + sin(theta) * v;
    float end = eyeOwn.y > 0.0 ? 1.0 : -1.0;
    vec3 pos = onSide ? vec3(0.5 * ring.x, aPos.y, 0.5 * ring.y)
                      : vec3(aPos.z > 1.5 ? 0.5 * ring : vec2(0.0), end).xzy;
    vec3 normal = onSide ? vec3(ring.x, 0.0, ring.y) : vec3(0.0, end, 0.0);
#else
    vec3 pos = aPos, normal = aNormal;
#endif
    vec4 w = m * vec4(pos, 1.0);
    vec3 n = normalize(m3 * (normal / s2));
    vNormal = n;
    vLit = lightAround(n, w.xyz);
#endif
#if BALL
    toEye = uEye - w.xyz;
#else
    vec3 toEye = uEye - w.xyz;
    vHalf = -uSunDir + toEye * inversesqrt(max(dot(toEye, toEye), 1e-8));
#endif
    vColor = vec4(toLinear(iColor.rgb), iColor.a);
    vEmission = toLinear(iEmission.rgb);
#if TEXTURED
    vUv = aUv * iUvST.xy + iUvST.zw;
#endif
#if SHADOWED && !BALL
    vShadow = (uLightViewProj * w).xyz;
#endif
#if FOG
    vFog = exp(-uFogDensity * length(toEye));
#endif
    gl_Position = uViewProj * w;
}
)";

// The ball's ray takes the nearer root of the sphere's equation. With radius 1 and the eye 3 away,
// looking at the centre, b is -3 and reach is 9 - (9 - 1) = 1, so the surface lies 3 - 1 = 2 along
// the ray. A rim pixel whose ray just misses has a negative reach, taken as 0, which gives the
// ray's closest point to the centre. Without SUN neither the highlight nor the shadow map is used.
// vFog is 1 at the eye and falls towards 0 with distance, so mix moves from the lit colour to the
// fog's. Fog leaves alpha unchanged.
const char* kLitFragment = R"(
#if BALL
flat in vec4 vBall; // centre, radius squared
flat in float vInvRadius;
in vec3 vWorld;
uniform vec3 uEye;
#else
in vec3 vNormal;
in vec3 vHalf;
in vec3 vLit;
#endif
flat in vec4 vColor;
flat in vec3 vEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
#if SHADOWED
#if BALL
uniform mat4 uLightViewProj;
#else
in vec3 vShadow;
#endif
uniform sampler2DShadow uShadow;
#endif
#if FOG
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 outColor;
vec3 toLinear(vec3 c) { return c * c; }
void main() {
#if TEXTURED
    vec4 tex = texture(uTex, vUv);
    vec3 albedo = vColor.rgb * toLinear(tex.rgb);
#else
    vec4 tex = vec4(1.0);
    vec3 albedo = vColor.rgb;
#endif
#if BALL
    // Where this pixel's ray meets the ball: the true surface, its normal, its light and its
    // shadow, whatever the fan's own depth between rim and hub.
    vec3 ray = normalize(vWorld - uEye);
    vec3 fromCentre = uEye - vBall.xyz;
    float b = dot(fromCentre, ray);
    float reach = b * b - (dot(fromCentre, fromCentre) - vBall.w);
    vec3 surface = uEye + ray * (-b - sqrt(max(reach, 0.0)));
    vec3 n = (surface - vBall.xyz) * vInvRadius;
    vec3 around = lightAround(n, surface);
#else
    vec3 around = vLit;
#endif
#if SUN
#if BALL
    vec3 halfway = -uSunDir - ray;
#if SHADOWED
    vec3 vShadow = (uLightViewProj * vec4(surface, 1.0)).xyz;
#endif
#else
    vec3 n = normalize(vNormal);
    vec3 halfway = vHalf;
#endif
    float nl = max(dot(n, -uSunDir), 0.0);
#if SHADOWED
    // One lookup with linear filtering compares the four nearest texels and blends them: a
    // 2 x 2 filter, soft over a texel. The map covers all the view holds, so no test is
    // needed for being outside it; beyond its far side is in the sun.
    float sh = texture(uShadow, vec3(vShadow.xy, min(vShadow.z, 1.0)));
#else
    float sh = 1.0;
#endif
    // The highlight's power of 32 by squaring, cheaper than pow() on a software rasteriser;
    // a side turned away from the sun has none.
    float h = max(dot(n, normalize(halfway)), 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    float sun = nl * sh;
    float shine = nl > 0.0 ? h * 0.12 * sh : 0.0;
    vec3 c = albedo * (around + uSunColor * sun) + uSunColor * shine + vEmission;
#else
    vec3 c = albedo * around + vEmission;
#endif
#if FOG
    c = mix(toLinear(uFogColor), c, vFog);
#endif
    outColor = vec4(sqrt(max(c, vec3(0.0))), vColor.a * tex.a);
}
)";

// Positions are taken as they are, without the ball and cylinder shaping of kLitVertex, so this
// needs meshes whose aPos holds real points of the object, not the codes of a fan or strip.
const char* kDepthVertex = R"(
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// Depth is written without any help from the shader, so main is empty. The source has its own
// #version line because linkDepthProgram passes it on with nothing put before it.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

} // namespace

// Gives each variant its own number by mixed-radix counting, each field multiplying what came
// before by its count of values. Numbers stay distinct only while pointLights is within 0 to
// kMaxPointLights and outline within 0 to 2. A field added to the variant must be added here too,
// or two different programs would share a number.
int LitVariant::index() const {
    int i = (textured * 2 + shadowed) * (kMaxPointLights + 1) + pointLights;
    // Each flag doubles the number and adds itself. With no texture or shadow, one point light,
    // fog and sun, i goes 1, 3, 7, and the return gives 21 plus the outline.
    for (bool bit : {fog, sunlit})
        i = i * 2 + bit;
    return i * 3 + static_cast<int>(outline);
}

// Needs a current OpenGL context. Returns false with the reason in `error` when compiling or
// linking fails; out.program is then empty and the uniform locations in `out` are not updated.
bool compileLit(const LitVariant& v, LitProgram& out, std::string& error) {
    // The #version line has to come before all other code, so it opens the block. Every switch is
    // defined even when it is 0, since GLSL does not take an unknown name in #if as 0.
    std::string defines =
        "#version 330 core\n#define TEXTURED " + std::to_string(v.textured) +
        "\n#define SHADOWED " + std::to_string(v.shadowed) + "\n#define POINT_LIGHTS " +
        std::to_string(v.pointLights) + "\n#define FOG " + std::to_string(v.fog) +
        "\n#define SUN " + std::to_string(v.sunlit) + "\n#define BALL " +
        std::to_string(v.outline == LitVariant::Outline::Ball) + "\n#define CYLINDER " +
        std::to_string(v.outline == LitVariant::Outline::Cylinder) + "\n";
    // The light around is taken at the vertices of a mesh, at the pixels of a ball.
    const bool ball = v.outline == LitVariant::Outline::Ball;
    // lightAround goes only into the stage that calls it, and ahead of that stage's body, because
    // GLSL wants a function declared before its use. The fragment stage gets no kInputs, as vertex
    // attributes belong to the vertex stage.
    std::string vs = defines + kInputs + (ball ? "" : kAround) + kLitVertex,
                fs = defines + (ball ? kAround : "") + kLitFragment;
    // The move assignment frees a program `out` already held, so the same LitProgram can be
    // compiled into again.
    out.program = GlProgram(linkProgram(vs.c_str(), fs.c_str(), error));
    if (!out.program) return false;
    GLuint p = out.program.get();
    // A uniform the variant lacks, or that the linker dropped as unused, gives -1. OpenGL silently
    // ignores values set at -1, so a caller may set them all without asking which variant it has.
    auto at = [p](const std::string& name) { return glGetUniformLocation(p, name.c_str()); };
    out.viewProj = at("uViewProj");
    out.lightViewProj = at("uLightViewProj");
    out.tex = at("uTex");
    out.shadow = at("uShadow");
    out.sunDir = at("uSunDir");
    out.sunColor = at("uSunColor");
    out.ambient = at("uAmbient");
    out.eye = at("uEye");
    out.fogColor = at("uFogColor");
    out.fogDensity = at("uFogDensity");
    // Runs over the full capacity, not just v.pointLights, so slots beyond the variant's lights
    // hold -1 and no location from an earlier program. Array elements are looked up one by one,
    // under names such as "uPointPos[0]".
    for (int i = 0; i < LitVariant::kMaxPointLights; ++i) {
        std::string idx = "[" + std::to_string(i) + "]";
        out.pointPos[static_cast<std::size_t>(i)] = at("uPointPos" + idx);
        out.pointColor[static_cast<std::size_t>(i)] = at("uPointColor" + idx);
    }
    return true;
}

// Returns a bare program name that the caller must free, or 0 with the reason in `error`. It uses
// the same kInputs as the lit programs, so the same attribute locations serve both.
GLuint linkDepthProgram(std::string& error) {
    std::string vs = std::string("#version 330 core\n") + kInputs + kDepthVertex;
    return linkProgram(vs.c_str(), kDepthFragment, error);
}

} // namespace frontend
