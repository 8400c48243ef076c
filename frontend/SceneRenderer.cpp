#include "frontend/SceneRenderer.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "frontend/Resources.h"
#include "frontend/ShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace frontend {

namespace {

engine::Vector3 rgb(engine::Color c, float k = 1) {
    return {c.r * k, c.g * k, c.b * k};
}

/// Whether a side of the object that can be seen from `eye` faces `toSun`. Only boxes are told
/// apart (their six sides), so the inside of a room facing away from the sun skips the sun's
/// lighting; anything else may face it.
bool sunFacing(engine::PrimitiveType shape, const float* m, engine::Vector3 eye,
               engine::Vector3 toSun) {
    if (shape != engine::PrimitiveType::Box) return true;
    for (int axis = 0; axis < 3; ++axis) {
        engine::Vector3 column{m[axis * 4], m[axis * 4 + 1], m[axis * 4 + 2]};
        engine::Vector3 centre{m[12], m[13], m[14]};
        for (float side : {-0.5f, 0.5f}) {
            engine::Vector3 normal = column * side; // outwards, any length
            engine::Vector3 face = centre + normal;
            if (engine::dot(normal, eye - face) > 0 && engine::dot(normal, toSun) > 0) return true;
        }
    }
    return false;
}

/// Which of `counts` (fewest first) is the fewest segments round a circle of `radiusPixels`
/// that keep their chords within SceneRenderer::kBallOutlinePixels of it, the last if none
/// does: a chord of one n-th of the circle lies r (1 - cos(pi / n)) inside it at its middle, so
/// n must reach pi / acos(1 - allowance / r) (one inverse cosine an object, asked every frame).
template <std::size_t N>
std::size_t fewestSegments(const std::array<int, N>& counts, float radiusPixels) {
    const float ratio = SceneRenderer::kBallOutlinePixels / std::max(radiusPixels, 1e-6f);
    const float needed = ratio >= 2 ? 0 : 3.14159265f / std::acos(1 - ratio);
    std::size_t i = 0;
    while (i + 1 < N && static_cast<float>(counts[i]) < needed)
        ++i;
    return i;
}

/// The camera's view and projection for a viewport of `aspect`.
Mat4 projectionOf(const engine::Camera& c, float aspect) {
    if (c.orthographic()) {
        float h = c.orthographicSize(), w = h * aspect;
        return Mat4::ortho(-w, w, -h, h, c.nearClipPlane(), c.farClipPlane());
    }
    return Mat4::perspective(c.fieldOfView(), aspect, c.nearClipPlane(), c.farClipPlane());
}

} // namespace

bool SceneRenderer::init(std::string& error) {
    std::string ignored;
    // The variant most draws use is compiled now, so a driver that refuses the shader says so
    // at the start; the others are compiled when first needed.
    if (!lit(LitVariant{}, error)) return false;
    depth_ = GlProgram(linkDepthProgram(error));
    if (!depth_) return false;
    depthViewProj_ = glGetUniformLocation(depth_.get(), "uViewProj");
    if (!shadow_.init(error)) return false;
    mainInstances_ = makeBuffer();
    shadowInstances_ = makeBuffer();
    return true;
}

LitProgram* SceneRenderer::lit(const LitVariant& v, std::string& error) {
    auto& slot = lit_[static_cast<std::size_t>(v.index())];
    if (!slot) {
        auto p = std::make_unique<LitProgram>();
        if (!compileLit(v, *p, error)) return nullptr;
        slot = std::move(p);
    }
    return slot.get();
}

std::vector<float> SceneRenderer::cellLines(float size, const std::vector<float>& lamps) {
    size = std::fabs(size);
    const int cells = std::clamp(static_cast<int>(std::ceil(size / kCellSize)), 1, kMaxCells);
    std::vector<float> out;
    for (int i = 0; i <= cells; ++i) {
        float at = static_cast<float>(i) / static_cast<float>(cells) - 0.5f;
        bool keep = i == 0 || i == cells || i % kCoarseCells == 0;
        for (float lamp : lamps)
            keep = keep || std::fabs(lamp - at * size) <= kLampReach;
        if (keep) out.push_back(at);
    }
    return out;
}

void SceneRenderer::collect() {
    items_.clear();
    scene_ = Bounds{};
    engine::Runtime* rt = engine::Runtime::currentOrNull();
    if (!rt) return;
    // Divided boxes follow the lamps; should those move about, the ones made for where they
    // were are let go now and then (nothing of last frame's is in use here).
    resources_.trimDividedBoxes(kMaxDividedBoxes);
    std::vector<engine::Vector3> lamps;
    for (const engine::Light* l : engine::Light::allLights())
        if (l->type() != engine::LightType::Directional) lamps.push_back(l->transform().position());
    std::vector<float> lampsAlong;
    // One item per sub-mesh with its material (sub-mesh i with material i); materials past the
    // last sub-mesh draw it again over itself, each a layer above the one before (an overlay on
    // a body); a sub-mesh without a material, or with an empty entry, draws with the default
    // (white, untextured).
    auto add = [&](engine::Renderer& r, const std::shared_ptr<engine::Mesh>& mesh) {
        if (!r.enabled()) return;
        const auto& materials = r.sharedMaterials();
        const std::size_t subMeshes = mesh ? mesh->subMeshCount() : 1;
        const std::size_t count = std::max(subMeshes, materials.size());
        const engine::Transform& t = r.transform();
        engine::Vector3 scale = t.lossyScale();
        Mat4 model = Mat4::trs(t.position(), t.rotation(), scale);
        bool shadowed = false; // whether the last sub-mesh casts already
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t sub = std::min(k, subMeshes - 1);
            const engine::Material* m = k < materials.size() ? materials[k].get() : nullptr;
            Item it{};
            it.layer = k < subMeshes ? 0 : static_cast<int>(k - subMeshes + 1);
            it.shape = mesh && mesh->parts.empty() ? mesh->primitive : engine::PrimitiveType::None;
            it.levels = &resources_.levels(mesh, sub);
            if (mesh && mesh->primitive == engine::PrimitiveType::Box && mesh->parts.empty() &&
                std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) >
                    kCellSize) {
                // A big box is drawn with its faces divided, for the lights lit at its vertices.
                auto along = [](engine::Vector3 v, std::size_t axis) {
                    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
                };
                std::array<std::vector<float>, 3> lines;
                engine::Quaternion toBox = t.rotation().inverse();
                for (std::size_t axis = 0; axis < 3; ++axis) {
                    lampsAlong.clear();
                    for (engine::Vector3 p : lamps)
                        lampsAlong.push_back(along(toBox * (p - t.position()), axis));
                    lines[axis] = cellLines(along(scale, axis), lampsAlong);
                }
                // (Cut at its ends only, it is the plain box.)
                if (lines[0].size() > 2 || lines[1].size() > 2 || lines[2].size() > 2)
                    it.levels = &resources_.dividedBox(lines);
            }
            it.mesh = it.levels->front();
            it.texture = resources_.texture(m ? m->mainTexture() : nullptr);
            it.transparent = m && m->transparent();
            // A plain opaque sphere or cylinder with nothing layered over it can be drawn from
            // what the eye sees of it (see LitProgram.h): a sphere when it is round on every
            // axis, a cylinder when no axis is flattened to nothing.
            bool plain = count == subMeshes && !it.transparent && it.texture == resources_.white();
            float largest = std::max({scale.x, scale.y, scale.z});
            float smallest = std::min({scale.x, scale.y, scale.z});
            bool ball = plain && it.shape == engine::PrimitiveType::Sphere && largest > 0 &&
                        largest - smallest <= largest * 1e-4f;
            it.ballRadius = ball ? 0.5f * largest : 0; // the sphere primitive's radius is 0.5
            bool can = plain && it.shape == engine::PrimitiveType::Cylinder &&
                       std::min({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) > 0;
            it.rimRadius = can ? 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z)) : 0;
            // A layer's geometry is its sub-mesh's: it casts only if nothing under it does.
            it.casts = r.castShadows() && !it.transparent && !(sub == subMeshes - 1 && shadowed);
            if (sub == subMeshes - 1) shadowed = shadowed || it.casts;
            std::copy(model.m.begin(), model.m.end(), it.instance.model);
            // The world box around the mesh's own box: its centre placed, its half sizes along
            // each world axis summed over the model's turned and scaled axes.
            engine::Vector3 lo = it.mesh->boundsMin, hi = it.mesh->boundsMax;
            engine::Vector3 mid = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
            it.center = model.transformPoint(mid);
            engine::Vector3 reach;
            for (int row = 0; row < 3; ++row) {
                float e = std::fabs(model.at(row, 0)) * half.x +
                          std::fabs(model.at(row, 1)) * half.y +
                          std::fabs(model.at(row, 2)) * half.z;
                (row == 0 ? reach.x : row == 1 ? reach.y : reach.z) = e;
            }
            it.radius = reach.length();
            scene_.add(it.center - reach);
            scene_.add(it.center + reach);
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
        }
    };
    for (auto* r : rt->findObjectsOfType<engine::MeshRenderer>())
        add(*r, r->mesh());
    for (auto* r : rt->findObjectsOfType<engine::SkinnedMeshRenderer>())
        add(*r, r->sharedMesh());
}

GpuMesh* SceneRenderer::ballFan(float radiusPixels) {
    std::size_t i = fewestSegments(kBallSegments, radiusPixels);
    if (!balls_[i]) balls_[i] = &resources_.ballFan(kBallSegments[i]);
    return balls_[i];
}

GpuMesh* SceneRenderer::cylinderInView(float radiusPixels, bool endInView) {
    std::size_t i = fewestSegments(kCylinderSegments, radiusPixels);
    GpuMesh*& slot = cylinders_[i][endInView];
    if (!slot) slot = &resources_.cylinderInView(kCylinderSegments[i], endInView);
    return slot;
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
    auto meshOf = [lit](const Item* it) { return lit ? it->mesh : it->levels->back(); };
    std::size_t i = 0;
    while (i < items.size()) {
        std::size_t j = i + 1;
        while (j < items.size() && meshOf(items[j]) == meshOf(items[i]) &&
               (!lit || (items[j]->texture == items[i]->texture &&
                         items[j]->transparent == items[i]->transparent &&
                         items[j]->sunlit == items[i]->sunlit)))
            ++j;
        GpuMesh& mesh = *meshOf(items[i]);
        glBindVertexArray(mesh.vao.get());
        bindInstances(buffer.get(), i);
        if (lit) {
            // Plain colours use the variant without a texture lookup.
            LitVariant v = litBase_;
            v.textured = items[i]->texture != resources_.white();
            // What faces away from the sun needs neither its shadow nor its highlight.
            v.sunlit = items[i]->sunlit;
            v.shadowed = v.shadowed && v.sunlit;
            v.outline = items[i]->outline;
            useLit(v);
            glBindTexture(GL_TEXTURE_2D, items[i]->texture);
        }
        // What the eye sees of a cylinder faces it by how it is placed, in either winding:
        // nothing of it is culled.
        const bool anyWinding = lit && items[i]->outline == LitVariant::Outline::Cylinder;
        if (anyWinding) glDisable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(j - i));
        if (anyWinding) glEnable(GL_CULL_FACE);
        ++figures.drawCalls;
        figures.triangles += mesh.triangles * (j - i);
        i = j;
    }
    glBindVertexArray(0);
}

void SceneRenderer::useLit(const LitVariant& v) {
    std::string error;
    auto index = static_cast<std::size_t>(v.index());
    LitProgram* p = litRefused_[index] ? nullptr : lit(v, error);
    if (!p) {
        // A variant the driver refused draws as the one it took at the start; said once.
        if (!litRefused_[index])
            engine::Log::error("window: a lit shader variant failed, drawing without its "
                               "extras: " +
                               error);
        litRefused_[index] = true;
        p = lit(LitVariant{}, error);
    }
    glUseProgram(p->program.get());
    if (p->stamp == litStamp_) return;
    // The camera's and the lights' values, set once per camera in each variant it uses.
    p->stamp = litStamp_;
    const LitUniforms& u = litUniforms_;
    glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, u.viewProj.m.data());
    glUniformMatrix4fv(p->lightViewProj, 1, GL_FALSE, u.lightLookup.m.data());
    glUniform1i(p->tex, 0);
    glUniform1i(p->shadow, 1);
    glUniform3f(p->sunDir, u.sunDir.x, u.sunDir.y, u.sunDir.z);
    glUniform3f(p->sunColor, u.sunColor.x, u.sunColor.y, u.sunColor.z);
    glUniform3f(p->ambient, u.ambient.x, u.ambient.y, u.ambient.z);
    glUniform3f(p->eye, u.eye.x, u.eye.y, u.eye.z);
    glUniform3f(p->fogColor, u.fogColor.x, u.fogColor.y, u.fogColor.z);
    glUniform1f(p->fogDensity, u.fogDensity);
    for (std::size_t i = 0; i < u.points.size(); ++i) {
        const auto& [pos, color] = u.points[i];
        glUniform4fv(p->pointPos[i], 1, pos.data());
        glUniform3f(p->pointColor[i], color.x, color.y, color.z);
    }
}

DrawFigures SceneRenderer::draw(const FrameTarget& target) {
    const int width = target.width, height = target.height;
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
        // no 256 triangles).
        float tanY = std::tan(cam->fieldOfView() * 3.14159265f / 360.0f);
        float tanX = tanY * aspect;
        float cy = 1 / std::sqrt(1 + tanY * tanY), cx = 1 / std::sqrt(1 + tanX * tanX);
        float pixelsPerUnit =
            cam->orthographic()
                ? static_cast<float>(vh) / (2 * std::max(1e-4f, cam->orthographicSize()))
                : static_cast<float>(vh) / (2 * tanY);
        engine::Quaternion toView = ct.rotation().inverse();
        engine::Vector3 sunDir =
            sun ? (sun->transform().rotation() * engine::Vector3::forward()).normalized()
                : engine::Vector3{0.3f, -1, 0.2f}.normalized();
        std::vector<const Item*> opaque, transparent;
        const float perSlice = kSlices / std::log(kLastSlice / kFirstSlice);
        bool occluding = occlusion_.begin(viewProj, vw, vh);
        for (Item& it : items_) {
            engine::Vector3 local = toView * (it.center - eye);
            it.distance = local.z;
            float across = it.radius * pixelsPerUnit /
                           (cam->orthographic() ? 1.0f : std::max(local.z, cam->nearClipPlane()));
            int detail = across > kFineDetailPixels ? 0 : across > kCoarseDetailPixels ? 1 : 2;
            it.mesh = (*it.levels)[static_cast<std::size_t>(detail)];
            // A ball's outline from a perspective eye well outside it is a fan with as many
            // segments as keep it within kBallOutlinePixels of the true circle; a cylinder's
            // side and end are drawn with as many as keep the nearer end's arcs so.
            it.outline = LitVariant::Outline::None;
            if (it.ballRadius > 0 && !cam->orthographic()) {
                float r = it.ballRadius;
                if (engine::distance(it.center, eye) > kBallNearest * r) {
                    it.outline = LitVariant::Outline::Ball;
                    it.mesh = ballFan(r * pixelsPerUnit / std::max(local.z, cam->nearClipPlane()));
                }
            } else if (it.rimRadius > 0 && !cam->orthographic()) {
                const float* m = it.instance.model;
                engine::Vector3 x{m[0], m[1], m[2]}, y{m[4], m[5], m[6]}, z{m[8], m[9], m[10]};
                engine::Vector3 centre{m[12], m[13], m[14]}, rel = eye - centre;
                // The eye in the cylinder's own space (radius 0.5, ends at y -1 and 1).
                float ex = engine::dot(x, rel) / engine::dot(x, x);
                float ey = engine::dot(y, rel) / engine::dot(y, y);
                float ez = engine::dot(z, rel) / engine::dot(z, z);
                if (std::sqrt(ex * ex + ez * ez) > kBallNearest * 0.5f) {
                    it.outline = LitVariant::Outline::Cylinder;
                    float nearer =
                        std::min((toView * (centre + y - eye)).z, (toView * (centre - y - eye)).z);
                    it.mesh = cylinderInView(it.rimRadius * pixelsPerUnit /
                                                 std::max(nearer, cam->nearClipPlane()),
                                             std::fabs(ey) > 1);
                }
            }
            it.seen = false;
            if (local.z + it.radius < cam->nearClipPlane() ||
                local.z - it.radius > cam->farClipPlane())
                continue;
            if (!cam->orthographic()) {
                if ((std::fabs(local.y) - local.z * tanY) * cy > it.radius) continue;
                if ((std::fabs(local.x) - local.z * tanX) * cx > it.radius) continue;
            }
            it.seen = true;
            it.sunlit = sunFacing(it.shape, it.instance.model, eye, sunDir * -1.0f);
            it.ticket = -1;
            if (occluding && !it.transparent && it.layer == 0 &&
                it.shape != engine::PrimitiveType::None) {
                Mat4 model;
                std::copy(it.instance.model, it.instance.model + 16, model.m.begin());
                it.ticket = occlusion_.addOccluder(it.shape, model);
            }
            // Its slice of depth is found here once (a logarithm), not in every comparison
            // of the sort below.
            float farSide = std::max(it.distance + it.radius, kFirstSlice);
            it.slice = static_cast<int>(
                std::clamp(std::log(farSide / kFirstSlice) * perSlice, 0.0f, kSlices - 1.0f));
            (it.transparent ? transparent : opaque).push_back(&it);
        }

        // What nearer opaque objects hide is not drawn at all: the culler has been offered
        // every opaque primitive in view (it keeps the biggest on the screen); now everything
        // in view is asked whether any of it can be seen.
        if (occluding) {
            // What has a ticket is asked all at once (the helper thread takes half); the rest
            // by its sphere.
            auto keepSeen = [&](std::vector<const Item*>& list) {
                tickets_.clear();
                for (const Item* it : list)
                    tickets_.push_back(it->ticket);
                sights_.resize(tickets_.size());
                occlusion_.sightsOf(tickets_.data(), tickets_.size(), sights_.data());
                std::size_t kept = 0;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const Item* it = list[i];
                    auto sight =
                        it->ticket >= 0 ? sights_[i] : occlusion_.sight(it->center, it->radius);
                    if (sight == OcclusionCuller::Sight::Hidden)
                        ++figures.occluded;
                    else
                        list[kept++] = it;
                }
                list.resize(kept);
            };
            keepSeen(opaque);
            keepSeen(transparent);
        }

        bool shadows = sun && sun->shadows();
        if (shadows) {
            // The casters as the scene holds them: the map is drawn again only when this list
            // or the fit differs from what it holds, which for a still scene is seldom.
            casters_.clear();
            casterKeys_.clear();
            for (const Item& it : items_) {
                if (!it.casts) continue;
                casters_.push_back(&it);
                ShadowMap::Caster c{it.levels->back(), {}};
                std::copy(it.instance.model, it.instance.model + 16, c.model.m.begin());
                casterKeys_.push_back(c);
            }
            if (shadow_.prepare(*cam, aspect, sunDir, scene_, casterKeys_)) {
                // By mesh, so that each draws in a few calls.
                std::stable_sort(casters_.begin(), casters_.end(),
                                 [](const Item* a, const Item* b) {
                                     return a->levels->back() < b->levels->back();
                                 });
                shadow_.begin();
                glUseProgram(depth_.get());
                glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, shadow_.lightViewProj().m.data());
                drawBatches(casters_, shadowInstances_, Pass::Shadow, figures);
                shadow_.end();
            }
        }

        // A camera's rectangle is measured from the bottom; a target kept top first has its
        // bottom row last.
        const int rowsFrom = target.topDown ? height - vy - vh : vy;
        glViewport(vx, rowsFrom, vw, vh);
        glScissor(vx, rowsFrom, vw, vh);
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
        std::stable_sort(opaque.begin(), opaque.end(), [](const Item* a, const Item* b) {
            if (a->slice != b->slice) return a->slice < b->slice;
            // A layer drawn over its sub-mesh comes after it (equal depths pass, the later wins).
            if (a->layer != b->layer) return a->layer < b->layer;
            if (a->sunlit != b->sunlit) return a->sunlit < b->sunlit;
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            if (a->texture != b->texture) return a->texture < b->texture;
            return a->distance + a->radius < b->distance + b->radius;
        });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const Item* a, const Item* b) { return a->distance > b->distance; });
        figures.objects += static_cast<int>(opaque.size() + transparent.size());

        // The values every lit variant takes for this camera.
        LitUniforms& u = litUniforms_;
        u.viewProj = viewProj;
        // Clip space's y turned over for a target kept top first (the culling above and the
        // levels of detail keep the camera's own).
        if (target.topDown)
            for (int col = 0; col < 4; ++col)
                u.viewProj.at(1, col) = -u.viewProj.at(1, col);
        u.lightLookup = shadows ? shadow_.lookup() : Mat4{};
        u.sunDir = sunDir;
        u.sunColor = sun ? rgb(sun->color(), sun->intensity()) : engine::Vector3{};
        // Ambient: a third of white, in linear terms (the room is never pitch dark).
        u.ambient = {0.09f, 0.09f, 0.09f};
        u.eye = eye;
        u.fogColor = rgb(bg);
        u.fogDensity = std::max(0.0f, cam->fogDensity());
        std::stable_sort(points.begin(), points.end(),
                         [&](const engine::Light* a, const engine::Light* b) {
                             return engine::distance(a->transform().position(), eye) <
                                    engine::distance(b->transform().position(), eye);
                         });
        u.points.clear();
        for (std::size_t i = 0; i < points.size() && i < LitVariant::kMaxPointLights; ++i) {
            const engine::Light* l = points[i];
            engine::Vector3 pos = l->transform().position();
            u.points.push_back({{pos.x, pos.y, pos.z, 1.0f / std::max(0.01f, l->range())},
                                rgb(l->color(), l->intensity())});
        }
        ++litStamp_;
        litBase_ = LitVariant{};
        litBase_.shadowed = shadows;
        litBase_.pointLights = static_cast<int>(u.points.size());
        litBase_.fog = u.fogDensity > 0;

        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadow_.texture());
        glActiveTexture(GL_TEXTURE0);

        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Turning the picture's rows over turns its triangles' winding too.
        glFrontFace(target.topDown ? GL_CCW : GL_CW);
        glDisable(GL_BLEND);
        // Nearest first within each run, so hidden surfaces mostly fail the depth test before
        // they are lit. (A depth pass before the colours lit each pixel once, but drawing every
        // triangle twice cost more than it saved once props number in the thousands.)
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
    figures.shadowDraws = shadow_.draws();
    return figures;
}

} // namespace frontend
