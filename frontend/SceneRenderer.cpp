#include "frontend/SceneRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "frontend/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frontend {

namespace {

const char* kLitVertex = R"(#version 330 core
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
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vEmission;
out vec4 vLight;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vUv = aUv * iUvST.xy + iUvST.zw;
    vColor = iColor;
    vEmission = iEmission.rgb;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
// An object's colours are the same over all of it: nothing to interpolate.
flat in vec4 vColor;
flat in vec3 vEmission;
in vec4 vLight;
uniform sampler2D uTex;
uniform int uTextured;
uniform sampler2DShadow uShadow;
uniform int uHasShadow;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uPointCount;
uniform vec4 uPointPos[4];
uniform vec3 uPointColor[4];
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;
vec3 toLinear(vec3 c) { return c * c; }
float shadowAt() {
    if (uHasShadow == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // One lookup with linear filtering compares the four nearest texels and blends them: a
    // 2 x 2 filter, soft over a texel, at a quarter of the cost of four such lookups.
    return texture(uShadow, p);
}
void main() {
    // Most things are plain colours: the sampling is skipped for a whole batch without a texture.
    vec4 tex = vec4(1.0);
    if (uTextured != 0) tex = texture(uTex, vUv);
    vec3 albedo = toLinear(vColor.rgb * tex.rgb);
    vec3 n = normalize(vNormal);
    vec3 toEye = uEye - vWorld;
    float eyeDistance2 = dot(toEye, toEye);
    vec3 v = toEye * inversesqrt(max(eyeDistance2, 1e-8));
    vec3 l = -uSunDir;
    float nl = max(dot(n, l), 0.0);
    // A side turned away from the sun is in its own shadow: no need to look in the map.
    float sh = 0.0;
    if (nl > 0.0) sh = shadowAt();
    vec3 light = uAmbient + uSunColor * nl * sh;
    // The highlight's power of 32 by squaring, cheaper than pow() on a software rasteriser.
    float h = max(dot(n, normalize(l + v)), 0.0);
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    h *= h;
    float shine = h * 0.12 * sh;
    // Point lights fade linearly to nothing at their range (w holds 1 / range); one inverse
    // square root gives both the distance and the direction.
    for (int i = 0; i < 4; ++i) {
        if (i >= uPointCount) break;
        vec3 d = uPointPos[i].xyz - vWorld;
        float dd = max(dot(d, d), 1e-8);
        float inv = inversesqrt(dd);
        float att = max(1.0 - dd * inv * uPointPos[i].w, 0.0);
        light += uPointColor[i] * (max(dot(n, d), 0.0) * inv * att);
    }
    vec3 c = albedo * light + uSunColor * shine + toLinear(vEmission);
    if (uFogDensity > 0.0)
        c = mix(toLinear(uFogColor), c, exp(-uFogDensity * sqrt(eyeDistance2)));
    outColor = vec4(sqrt(max(c, vec3(0.0))), vColor.a * tex.a);
}
)";

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

void setMat4(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, m.m.data());
}
void setVec3(GLuint program, const char* name, engine::Vector3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}
engine::Vector3 rgb(engine::Color c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}

/// The camera's view and projection for a viewport of `aspect`.
Mat4 projectionOf(const engine::Camera& c, float aspect) {
    if (c.orthographic()) {
        float h = c.orthographicSize(), w = h * aspect;
        return Mat4::ortho(-w, w, -h, h, c.nearClipPlane(), c.farClipPlane());
    }
    return Mat4::perspective(c.fieldOfView(), aspect, c.nearClipPlane(), c.farClipPlane());
}

/// The light's orthographic view fitted around the part of the camera's view that shadows
/// reach, with room behind for casters outside the view.
Mat4 shadowViewProj(const engine::Camera& cam, float aspect, engine::Vector3 sunDir) {
    const engine::Transform& t = cam.transform();
    float nearZ = cam.nearClipPlane();
    float farZ = std::min(cam.farClipPlane(), SceneRenderer::kShadowDistance);
    float tanY = cam.orthographic() ? 0 : std::tan(cam.fieldOfView() * 3.14159265f / 360.0f);
    std::array<engine::Vector3, 8> corners;
    int k = 0;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                float h = cam.orthographic() ? cam.orthographicSize() : z * tanY;
                engine::Vector3 local{sx * h * aspect, sy * h, z};
                corners[static_cast<std::size_t>(k++)] = t.position() + t.rotation() * local;
            }
    engine::Quaternion q = engine::Quaternion::lookRotation(
        sunDir, std::fabs(sunDir.y) > 0.99f ? engine::Vector3::forward() : engine::Vector3::up());
    Mat4 view = Mat4::view({0, 0, 0}, q);
    engine::Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& c : corners) {
        engine::Vector3 p = view.transformPoint(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // Snap to whole texels so the shadow's edges stay put as the camera moves.
    float texel = std::max(hi.x - lo.x, hi.y - lo.y) / SceneRenderer::kShadowSize;
    if (texel > 0) {
        lo.x = std::floor(lo.x / texel) * texel;
        lo.y = std::floor(lo.y / texel) * texel;
        hi.x = std::ceil(hi.x / texel) * texel;
        hi.y = std::ceil(hi.y / texel) * texel;
    }
    return Mat4::ortho(lo.x, hi.x, lo.y, hi.y, lo.z - 50, hi.z + 1) * view;
}

} // namespace

bool SceneRenderer::init(std::string& error) {
    lit_ = GlProgram(linkProgram(kLitVertex, kLitFragment, error));
    if (!lit_) return false;
    depth_ = GlProgram(linkProgram(kDepthVertex, kDepthFragment, error));
    if (!depth_) return false;
    shadowMap_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    mainInstances_ = makeBuffer();
    shadowInstances_ = makeBuffer();
    return true;
}

void SceneRenderer::collect() {
    items_.clear();
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return;
    auto add = [&](engine::Renderer& r, const std::shared_ptr<engine::Mesh>& mesh) {
        if (!r.enabled()) return;
        const auto& materials = r.sharedMaterials();
        const engine::Material* m = materials.empty() ? nullptr : materials.front().get();
        Item it{};
        it.source = mesh.get();
        it.mesh = &resources_.mesh(mesh.get());
        it.shadowMesh = &resources_.mesh(mesh.get(), Resources::kDetailLevels - 1);
        it.texture = resources_.texture(m ? m->mainTexture() : nullptr);
        it.transparent = m && m->transparent();
        it.casts = r.castShadows() && !it.transparent;
        const engine::Transform& t = r.transform();
        engine::Vector3 s = t.lossyScale();
        it.center = t.position();
        // Every primitive fits in a sphere of radius 1 (capsules and cylinders are 2 tall,
        // planes 10 wide).
        float extent = mesh && mesh->primitive == engine::PrimitiveType::Plane ? 7.1f : 1.0f;
        it.radius = extent * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        Mat4 model = Mat4::trs(it.center, t.rotation(), s);
        std::copy(model.m.begin(), model.m.end(), it.instance.model);
        engine::Color c = m ? m->color() : engine::Color{};
        engine::Color e = m ? m->emission() : engine::Color{0, 0, 0, 1};
        engine::Vector2 off = m ? m->mainTextureOffset() : engine::Vector2{};
        engine::Vector2 sc = m ? m->mainTextureScale() : engine::Vector2{1, 1};
        float color[4] = {c.r, c.g, c.b, it.transparent ? c.a : 1.0f};
        float emission[4] = {e.r, e.g, e.b, 1};
        float uv[4] = {sc.x, sc.y, off.x, off.y};
        std::copy(color, color + 4, it.instance.color);
        std::copy(emission, emission + 4, it.instance.emission);
        std::copy(uv, uv + 4, it.instance.uvST);
        items_.push_back(it);
    };
    for (auto* r : rt->findObjectsOfType<engine::MeshRenderer>())
        add(*r, r->mesh());
    for (auto* r : rt->findObjectsOfType<engine::SkinnedMeshRenderer>())
        add(*r, r->sharedMesh());
}

void SceneRenderer::bindInstances(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    auto base = first * sizeof(Instance);
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
        glVertexAttribDivisor(3 + i, 1);
    }
}

void SceneRenderer::drawBatches(const std::vector<const Item*>& items, GlBuffer& buffer, Pass pass,
                                DrawFigures& figures) {
    if (items.empty()) return;
    staging_.clear();
    for (const Item* it : items)
        staging_.push_back(it->instance);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)),
                 staging_.data(), GL_STREAM_DRAW);
    bool lit = pass == Pass::Lit;
    auto meshOf = [lit](const Item* it) { return lit ? it->mesh : it->shadowMesh; };
    GLint textured = lit ? glGetUniformLocation(lit_.get(), "uTextured") : -1;
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t j = i + 1;
        while (j < items.size() && meshOf(items[j]) == meshOf(items[i]) &&
               (!lit || (items[j]->texture == items[i]->texture &&
                         items[j]->transparent == items[i]->transparent)))
            ++j;
        GpuMesh& mesh = *meshOf(items[i]);
        glBindVertexArray(mesh.vao.get());
        bindInstances(buffer.get(), i);
        if (lit) {
            glBindTexture(GL_TEXTURE_2D, items[i]->texture);
            glUniform1i(textured, items[i]->texture != resources_.white() ? 1 : 0);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        ++figures.drawCalls;
        figures.triangles += mesh.triangles * (j - i);
        i = j;
    }
    glBindVertexArray(0);
}

DrawFigures SceneRenderer::draw(int width, int height) {
    DrawFigures figures;
    collect();
    auto cameras = engine::Camera::allCameras();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return figures;
    }

    // Lights: the first directional one is the sun; point lights nearest the camera.
    const engine::Light* sun = nullptr;
    std::vector<const engine::Light*> points;
    for (const engine::Light* l : engine::Light::allLights()) {
        if (l->type() == engine::LightType::Directional) {
            if (!sun) sun = l;
        } else {
            points.push_back(l);
        }
    }

    bool first = true;
    for (engine::Camera* cam : cameras) {
        engine::Rect px = cam->pixelRect();
        int vx = static_cast<int>(px.min.x), vy = static_cast<int>(px.min.y);
        int vw = std::max(1, static_cast<int>(px.size.x)),
            vh = std::max(1, static_cast<int>(px.size.y));
        float aspect = static_cast<float>(vw) / static_cast<float>(vh);
        const engine::Transform& ct = cam->transform();
        engine::Vector3 eye = ct.position();
        Mat4 viewProj = projectionOf(*cam, aspect) * Mat4::view(eye, ct.rotation());

        // What this camera can see: a sphere test against the view's planes. Each round mesh is
        // drawn at the detail its size on the screen asks for (a ball a few pixels across needs
        // no 256 triangles), in the shadow pass too.
        float tanY = std::tan(cam->fieldOfView() * 3.14159265f / 360.0f);
        float tanX = tanY * aspect;
        float cy = 1 / std::sqrt(1 + tanY * tanY), cx = 1 / std::sqrt(1 + tanX * tanX);
        float pixelsPerUnit =
            cam->orthographic()
                ? static_cast<float>(vh) / (2 * std::max(1e-4f, cam->orthographicSize()))
                : static_cast<float>(vh) / (2 * tanY);
        engine::Quaternion toView = ct.rotation().inverse();
        std::vector<const Item*> opaque, transparent;
        for (Item& it : items_) {
            engine::Vector3 local = toView * (it.center - eye);
            it.distance = local.z;
            float across = it.radius * pixelsPerUnit /
                           (cam->orthographic() ? 1.0f : std::max(local.z, cam->nearClipPlane()));
            int detail = across > kFineDetailPixels ? 0 : across > kCoarseDetailPixels ? 1 : 2;
            it.mesh = &resources_.mesh(it.source, detail);
            it.seen = false;
            if (local.z + it.radius < cam->nearClipPlane() ||
                local.z - it.radius > cam->farClipPlane())
                continue;
            if (!cam->orthographic()) {
                if ((std::fabs(local.y) - local.z * tanY) * cy > it.radius) continue;
                if ((std::fabs(local.x) - local.z * tanX) * cx > it.radius) continue;
            }
            it.seen = true;
            (it.transparent ? transparent : opaque).push_back(&it);
        }

        engine::Vector3 sunDir =
            sun ? (sun->transform().rotation() * engine::Vector3::forward()).normalized()
                : engine::Vector3{0.3f, -1, 0.2f}.normalized();
        bool shadows = sun && sun->shadows();
        Mat4 lightViewProj;
        if (shadows) {
            lightViewProj = shadowViewProj(*cam, aspect, sunDir);
            std::vector<const Item*> casters;
            for (const Item& it : items_)
                if (it.casts) casters.push_back(&it);
            std::stable_sort(casters.begin(), casters.end(), [](const Item* a, const Item* b) {
                return a->shadowMesh < b->shadowMesh;
            });
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_.get());
            glViewport(0, 0, kShadowSize, kShadowSize);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            // Only the sides facing the sun: the others are behind them in the map.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CW);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(2.0f, 4.0f);
            glUseProgram(depth_.get());
            setMat4(depth_.get(), "uViewProj", lightViewProj);
            drawBatches(casters, shadowInstances_, Pass::Shadow, figures);
            glDisable(GL_POLYGON_OFFSET_FILL);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }

        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        engine::Color bg = cam->backgroundColor();
        glClearColor(bg.r, bg.g, bg.b, 1);
        glDepthMask(GL_TRUE);
        // The lowest camera clears the view; cameras above it draw over it.
        glClear(first ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
        first = false;

        // Near to far in slices of depth, and in each slice runs of one mesh and texture, each
        // nearest first by its far side (so the room's big walls and floor, far on their far
        // side, come after what stands in front of them): hidden surfaces mostly fail the depth
        // test before they are lit, at a few calls per slice.
        auto slice = [](const Item* it) {
            return static_cast<int>(
                std::clamp((it->distance + it->radius) / kSliceDepth, 0.0f, kSlices - 1.0f));
        };
        std::stable_sort(opaque.begin(), opaque.end(), [&](const Item* a, const Item* b) {
            if (slice(a) != slice(b)) return slice(a) < slice(b);
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            if (a->texture != b->texture) return a->texture < b->texture;
            return a->distance + a->radius < b->distance + b->radius;
        });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item* a, const Item* b) { return a->distance > b->distance; });
        figures.objects += static_cast<int>(opaque.size() + transparent.size());

        GLuint p = lit_.get();
        glUseProgram(p);
        setMat4(p, "uViewProj", viewProj);
        setMat4(p, "uLightViewProj", lightViewProj);
        glUniform1i(glGetUniformLocation(p, "uTex"), 0);
        glUniform1i(glGetUniformLocation(p, "uShadow"), 1);
        glUniform1i(glGetUniformLocation(p, "uHasShadow"), shadows ? 1 : 0);
        setVec3(p, "uSunDir", sunDir);
        setVec3(p, "uSunColor", sun ? rgb(sun->color(), sun->intensity()) : engine::Vector3{});
        // Ambient: a third of white, in linear terms (the room is never pitch dark).
        setVec3(p, "uAmbient", {0.09f, 0.09f, 0.09f});
        setVec3(p, "uEye", eye);
        setVec3(p, "uFogColor", rgb(bg));
        glUniform1f(glGetUniformLocation(p, "uFogDensity"), std::max(0.0f, cam->fogDensity()));
        std::stable_sort(points.begin(), points.end(),
                         [&](const engine::Light* a, const engine::Light* b) {
                             return engine::distance(a->transform().position(), eye) <
                                    engine::distance(b->transform().position(), eye);
                         });
        int count = static_cast<int>(std::min<std::size_t>(points.size(), 4));
        glUniform1i(glGetUniformLocation(p, "uPointCount"), count);
        for (int i = 0; i < count; ++i) {
            const engine::Light* l = points[static_cast<std::size_t>(i)];
            engine::Vector3 pos = l->transform().position();
            std::string idx = "[" + std::to_string(i) + "]";
            glUniform4f(glGetUniformLocation(p, ("uPointPos" + idx).c_str()), pos.x, pos.y, pos.z,
                        1.0f / std::max(0.01f, l->range()));
            setVec3(p, ("uPointColor" + idx).c_str(), rgb(l->color(), l->intensity()));
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.get());
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        // Nearest first within each run, so hidden surfaces mostly fail the depth test before
        // they are lit. (A depth pass before the colours lit each pixel once, but drawing every
        // triangle twice cost more than it saved once props number in the thousands.)
        glUseProgram(p);
        glDepthFunc(GL_LEQUAL);
        drawBatches(opaque, mainInstances_, Pass::Lit, figures);
        glDepthMask(GL_FALSE);
        if (!transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            drawBatches(transparent, shadowInstances_, Pass::Lit, figures);
            glDisable(GL_BLEND);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    return figures;
}

} // namespace frontend
