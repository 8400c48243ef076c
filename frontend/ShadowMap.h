// The sun's shadow map: one orthographic depth map from the sun's side, fitted around the part
// of the camera's view that shadows reach, but never wider than what the scene holds (a small
// level gets all of the map's texels). The map is drawn again only when it would come out
// different: when its fit, the sun or any caster changed since it was last drawn. A level whose
// shadow casters stand still pays for its shadows once, however the camera moves.
#pragma once

#include "frontend/Gl.h"
#include "frontend/Mat4.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace frontend {

struct GpuMesh;

/// A box from `min` to `max`.
struct Bounds {
    engine::Vector3 min{1e30f, 1e30f, 1e30f}, max{-1e30f, -1e30f, -1e30f};
    bool empty() const { return min.x > max.x; }
    void add(engine::Vector3 p);
    void add(const Bounds& b) {
        add(b.min);
        add(b.max);
    }
};

class ShadowMap {
public:
    /// The map's side in texels.
    static constexpr int kSize = 2048;
    /// How far from the camera shadows reach.
    static constexpr float kDistance = 30;
    /// A map is kept while its texels are at least this share of a tight fit's (by area).
    static constexpr float kSharpness = 0.5f;
    /// A new fit reaches this share of the needed size beyond it on every side.
    static constexpr float kMargin = 0.2f;

    /// Makes the depth texture and its framebuffer; false with `error` when the driver
    /// refuses them.
    bool init(std::string& error);

    /// One object casting into the map: the mesh it casts with and where it stands.
    struct Caster {
        const GpuMesh* mesh;
        Mat4 model;
        bool operator==(const Caster& o) const { return mesh == o.mesh && model.m == o.model.m; }
    };
    /// Fits the map for `cam` (a viewport of `aspect`) and the sun along `sunDir`, around the
    /// view and within `scene` (world bounds of everything drawn). True when the map has to be
    /// drawn again for `casters` (in an order that stays the same while they do): then the
    /// caller draws them between begin() and end().
    bool prepare(const engine::Camera& cam, float aspect, engine::Vector3 sunDir,
                 const Bounds& scene, const std::vector<Caster>& casters);
    /// Binds the map's framebuffer and clears it, for the casters' depth.
    void begin();
    /// Back to the framebuffer bound before begin().
    void end();

    /// World to the light's clip space, for drawing into the map.
    const Mat4& lightViewProj() const { return lightViewProj_; }
    /// World to the map's texture coordinates and depth (0 to 1), for looking up in it.
    Mat4 lookup() const;
    GLuint texture() const { return map_.get(); }
    /// How many times the map has been drawn (for tests and the frame figures).
    int draws() const { return draws_; }

private:
    GlFramebuffer fbo_;
    GLint drawnInto_ = 0; // the framebuffer bound before begin()
    GlTexture map_;
    Mat4 view_, lightViewProj_;
    Bounds box_;                // the map's box in the light's view space
    std::vector<Caster> drawn_; // the casters the map holds now
    bool valid_ = false;
    int draws_ = 0;
};

} // namespace frontend
