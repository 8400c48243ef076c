#include "frontend/ShadowMap.h"

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frontend {

void Bounds::add(engine::Vector3 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

namespace {

/// The eight corners of `b` seen through `view`, as a box in that space.
Bounds boundsIn(const Mat4& view, const Bounds& b) {
    Bounds out;
    for (int i = 0; i < 8; ++i)
        out.add(view.transformPoint(
            {i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z}));
    return out;
}

/// The part of the camera's view shadows reach, as a box in the light's view space.
Bounds viewIn(const Mat4& view, const engine::Camera& cam, float aspect) {
    const engine::Transform& t = cam.transform();
    float nearZ = cam.nearClipPlane();
    float farZ = std::min(cam.farClipPlane(), ShadowMap::kDistance);
    float tanY = cam.orthographic() ? 0 : std::tan(cam.fieldOfView() * 3.14159265f / 360.0f);
    Bounds out;
    for (float z : {nearZ, farZ})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                float h = cam.orthographic() ? cam.orthographicSize() : z * tanY;
                engine::Vector3 local{sx * h * aspect, sy * h, z};
                out.add(view.transformPoint(t.position() + t.rotation() * local));
            }
    return out;
}

} // namespace

bool ShadowMap::init(std::string& error) {
    map_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, map_.get());
    // 16 bits of depth: a level's depth along the sun in steps well under a millimetre, at half
    // the memory a software sampler has to read.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The map covers all that the view holds, so lookups never fall outside it; clamping
    // to the edge is the cheapest wrap for a software sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo_ = makeFramebuffer();
    GLint drawnInto = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map_.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnInto));
    if (!complete) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

bool ShadowMap::prepare(const engine::Camera& cam, float aspect, engine::Vector3 sunDir,
                        const Bounds& scene, const std::vector<Caster>& casters) {
    engine::Quaternion q = engine::Quaternion::lookRotation(
        sunDir, std::fabs(sunDir.y) > 0.99f ? engine::Vector3::forward() : engine::Vector3::up());
    Mat4 view = Mat4::view({0, 0, 0}, q);
    Bounds seen = viewIn(view, cam, aspect);
    Bounds need = seen, limit = seen;
    if (!scene.empty()) {
        // Across the sun: the view's part that holds anything. Along it: all of the scene, so
        // casters between the sun and the view still cast.
        Bounds all = boundsIn(view, scene);
        need.min = {std::max(seen.min.x, all.min.x), std::max(seen.min.y, all.min.y),
                    all.min.z - 1};
        need.max = {std::min(seen.max.x, all.max.x), std::min(seen.max.y, all.max.y),
                    std::min(seen.max.z, all.max.z) + 1};
        if (need.min.x >= need.max.x || need.min.y >= need.max.y || need.min.z >= need.max.z)
            need = seen; // nothing in view: any fit will do
        limit = all;
    } else {
        need.min.z -= 50;
        need.max.z += 1;
    }
    float needArea = (need.max.x - need.min.x) * (need.max.y - need.min.y);
    auto holds = [&](const Bounds& b) {
        return b.min.x <= need.min.x && b.min.y <= need.min.y && b.max.x >= need.max.x &&
               b.max.y >= need.max.y && b.min.z <= need.min.z && b.max.z >= need.max.z;
    };
    auto area = [](const Bounds& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); };
    // The map drawn last still serves while it covers what the view needs at no less than
    // kSharpness of the texels a tight fit would give, and its casters stand where they stood.
    if (valid_ && view.m == view_.m && holds(box_) && area(box_) * kSharpness <= needArea &&
        casters == drawn_)
        return false;
    // A new fit: what is needed and a margin round it (within the scene), so that a moving view
    // can keep the map for a while.
    Bounds box = need;
    float mx = (need.max.x - need.min.x) * kMargin, my = (need.max.y - need.min.y) * kMargin;
    box.min.x = need.min.x - mx;
    box.min.y = need.min.y - my;
    box.max.x = need.max.x + mx;
    box.max.y = need.max.y + my;
    if (!scene.empty()) {
        box.min.x = std::max(box.min.x, std::min(limit.min.x, need.min.x));
        box.min.y = std::max(box.min.y, std::min(limit.min.y, need.min.y));
        box.max.x = std::min(box.max.x, std::max(limit.max.x, need.max.x));
        box.max.y = std::min(box.max.y, std::max(limit.max.y, need.max.y));
    }
    // Snap to whole texels so the shadow's edges stay put as the camera moves.
    float texel = std::max(box.max.x - box.min.x, box.max.y - box.min.y) / kSize;
    if (texel > 0) {
        box.min.x = std::floor(box.min.x / texel) * texel;
        box.min.y = std::floor(box.min.y / texel) * texel;
        box.max.x = std::ceil(box.max.x / texel) * texel;
        box.max.y = std::ceil(box.max.y / texel) * texel;
    }
    box_ = box;
    view_ = view;
    lightViewProj_ =
        Mat4::ortho(box.min.x, box.max.x, box.min.y, box.max.y, box.min.z, box.max.z) * view;
    drawn_ = casters;
    valid_ = true;
    ++draws_;
    return true;
}

void ShadowMap::begin() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_.get());
    glViewport(0, 0, kSize, kSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the sides facing the sun: the others are behind them in the map.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
}

void ShadowMap::end() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawnInto_));
}

Mat4 ShadowMap::lookup() const {
    // From -1..1 on every axis to 0..1.
    Mat4 bias;
    for (int i = 0; i < 3; ++i) {
        bias.at(i, i) = 0.5f;
        bias.at(i, 3) = 0.5f;
    }
    return bias * lightViewProj_;
}

} // namespace frontend
