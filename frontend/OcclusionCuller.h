// Occlusion culling on the CPU for one camera a frame: the nearest big opaque objects are drawn
// into a small depth buffer, and an object whose bounds lie wholly behind what that buffer holds
// need not be drawn at all.
//
// Everything here errs on the side of drawing. An occluder writes a pixel only where it surely
// covers the whole pixel, with the farthest depth it has in it, and only where its surface lies
// beyond the near plane (the drawn mesh is clipped there, and what lies behind the clipped part
// shows through). Round primitives occlude with a shape inside the coarsest mesh they are drawn
// with, never with the mesh itself. A tested box is hidden only when, over every pixel its
// outline touches, the occluders there are nearer than the nearest the box can be in that pixel;
// anything that reaches the near plane is seen.
//
// A frame, for each camera (the shadow pass has nothing to do with it):
//
//     culler.begin(viewProj, viewportWidth, viewportHeight);
//     for each opaque object in view:  ticket = culler.addOccluder(primitive, model);
//     culler.finish();                 // optional: the first test does it
//     for each of them:                draw unless culler.sightOf(ticket) == Sight::Hidden
//                                      (or all at once: culler.sightsOf(tickets, n, sights))
//     for anything else (transparent, a mesh of a file):
//         culler.sightOfBox(boxAroundIt) or sight(worldBounds) or sight(centre, radius)
//
// The culler keeps the biggest occluders on the screen up to its budget and draws them nearest
// first. Nothing is allocated once the first frames have sized the buffers. No GL here: the
// renderer asks, and draws. Given a helper thread, it draws half the occluders into a buffer of
// the helper's (merged after: each pixel keeps the nearest) and tests half of a batch there.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"
#include "frontend/HelperThread.h"
#include "frontend/Mat4.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace frontend {

class OcclusionCuller {
public:
    struct Settings {
        /// Rows of the depth buffer; its columns follow the viewport's aspect (144 rows give
        /// 256 columns for a 16:9 view).
        int height = 144;
        /// At most this many occluders a frame, the biggest on the screen first.
        int maxOccluders = 2048;
        /// The fewest segments a round primitive is ever drawn with (its coarsest level of
        /// detail): round occluders stay inside that mesh and every finer one.
        int roundSegments = 6;
    };
    /// Outside: wholly off the screen or behind the near plane. Hidden: behind the occluders.
    enum class Sight { Outside, Hidden, Seen };
    struct Figures {
        int candidates = 0; // occluders offered this frame (in view)
        int occluders = 0;  // drawn into the depth buffer
    };

    OcclusionCuller() : OcclusionCuller(Settings{}) {}
    /// `helper`, when given, takes half of the drawing and of batched tests; it must outlive
    /// the culler.
    explicit OcclusionCuller(Settings settings, HelperThread* helper = nullptr);

    /// Starts a frame seen through `viewProj` (a perspective camera's projection times its
    /// view, as the renderer draws with) on a viewport of the given size. Returns false for a
    /// matrix with no eye point (an orthographic camera): then nothing occludes and every test
    /// in view says Seen.
    bool begin(const Mat4& viewProj, int viewportWidth, int viewportHeight);
    /// Offers an opaque object drawn with `shape` under `model` (the object-to-world matrix of
    /// its mesh renderer). Boxes occlude with their box; spheres, cylinders and capsules with a
    /// shape inside their coarsest mesh; other shapes only take a ticket. Transparent objects
    /// must not be offered. Returns the object's ticket for sightOf(), -1 when the frame has no
    /// occlusion (begin() said false, or finish() ran).
    int addOccluder(engine::PrimitiveType shape, const Mat4& model);
    /// Draws the chosen occluders. The first test of a frame does it if it was not called.
    void finish();

    /// Whether anything inside the volume could be seen: an axis-aligned world box, the unit
    /// box [-0.5, 0.5]^3 under `model`, or a sphere.
    Sight sight(const engine::Bounds& worldBox);
    Sight sightOfBox(const Mat4& model);
    Sight sight(engine::Vector3 center, float radius);
    /// The object offered with `ticket`, as sightOfBox(boundsOf(shape, model)) sees it, but at
    /// once for what drawing the occluders already found hidden or out of view, and closer for
    /// a sphere or a cylinder: over the pixels its own outline touches, not its box's. Seen
    /// for -1 and for a mesh read from a file (PrimitiveType::None: test its own bounds
    /// instead).
    Sight sightOf(int ticket);
    /// sightOf() for `count` tickets: `out[i]` for `tickets[i]`, half of them on the helper.
    void sightsOf(const int* tickets, std::size_t count, Sight* out);
    bool visible(const engine::Bounds& worldBox) { return sight(worldBox) == Sight::Seen; }
    bool visibleBox(const Mat4& model) { return sightOfBox(model) == Sight::Seen; }
    bool visible(engine::Vector3 center, float radius) {
        return sight(center, radius) == Sight::Seen;
    }

    /// The unit box [-0.5, 0.5]^3 under the returned matrix holds the primitive's mesh under
    /// `model` (the cylinder and the capsule are 2 tall), for sightOfBox. `model` itself for
    /// PrimitiveType::None, whose mesh has bounds of its own.
    static Mat4 boundsOf(engine::PrimitiveType shape, const Mat4& model);

    const Figures& figures() const { return figures_; }
    int bufferWidth() const { return width_; }
    int bufferHeight() const { return height_; }
    /// The depth buffer as it stands, row by row from the top: 1 / (view depth) of the farthest
    /// occluder surface surely covering each pixel, 0 where none does.
    const std::vector<float>& depth() const { return levels_.empty() ? empty_ : levels_.front(); }
    /// The eye point found from the matrix by begin().
    engine::Vector3 eye() const { return {float(eye_[0]), float(eye_[1]), float(eye_[2])}; }

private:
    /// r(i, j) = a * i + b * j + c at the pixel corner (i, j).
    struct Affine {
        float a, b, c;
    };
    struct Candidate {
        Mat4 model;
        engine::PrimitiveType shape;
        float score;  // bigger on the screen first
        float depth;  // of its centre
        bool offered; // an occluder in view
        bool outside; // out of the view
        bool covered; // already behind nearer occluders when its turn came
    };
    using Vec = std::array<double, 3>;
    /// A circle on a round primitive's surface, in the world: its middle and two axes square
    /// to each other as long as its radius (an ellipse where the primitive is scaled unevenly).
    struct Ring {
        Vec middle, u, v;
    };
    static constexpr int kMaxRings = 2;
    static constexpr int kMaxOutline = 8 * kMaxRings; // the octagons' corners

    /// What one thread draws occluders with: the current occluder's functions, two rows of
    /// corners, the depth buffer it draws into, and how many it drew.
    struct Raster {
        std::array<Affine, 6> front{}, back{};
        std::array<Affine, 16> edges{};
        int frontCount = 0, backCount = 0, edgeCount = 0;
        std::vector<float> rowA, rowB;
        float* depth = nullptr;
        int drawn = 0;
    };

    void rasteriseCandidate(Candidate& c, Raster& r) const;
    /// False when it was already wholly behind what is drawn, and left out.
    bool rasteriseBox(const Mat4& model, Raster& r) const;
    /// A flat convex ring of eight points, occluding with its plane.
    void rasteriseRing(const std::array<Vec, 8>& points, Raster& r) const;
    /// Draws a convex occluder given by its front planes, back planes and edges (as affine
    /// functions of the pixel corner) over the pixel rectangle [x0, x1) x [y0, y1).
    void rasterise(Raster& r, int x0, int y0, int x1, int y1) const;
    template <int F, int B, int G>
    void rasteriseFixed(Raster& r, int x0, int y0, int x1, int y1) const;
    /// A box's corners (centre +- axis / 2) on the screen, in pixels where in front of the
    /// near plane, with their clip w; and its centre.
    struct Projected {
        std::array<double, 8> x, y, w;
        double wMin;
        int behind; // corners not in front of the near plane
        double centreX = 0, centreY = 0, centreW;
    };
    void project(const Vec& centre, const std::array<Vec, 3>& axis, Projected& out) const;
    /// The pixels a box wholly in front of the near plane touches; false when it is too thin
    /// to cover one whole or off the screen.
    bool boxRect(const Projected& p, int rect[4]) const;
    /// The pixels an occluder between `lo` and `hi` touches, or false.
    bool occluderRect(const double lo[2], const double hi[2], int rect[4]) const;
    /// Whether the pixels of `rect` in `depth` already hold something nearer than `wMin`.
    bool covered(const float* depth, double wMin, const int rect[4]) const;
    /// The pixel rectangle holding the given points (with their edges clipped to the near
    /// plane); false when nothing of them is in front of it.
    bool rectOf(const Vec* points, int count, const std::array<int, 2>* edges, int edgeCount,
                int rect[4]) const;
    Affine planeDepth(const Vec& n, double s) const;
    Affine direction(const Vec& v) const;
    /// The box centre +- axis / 2; `wNearest` may raise its nearest depth (a sphere's).
    /// When `rings` is given, the hull of the octagons whose sides touch its `ringCount`
    /// circles holds what is inside the box, and is looked at instead of the box's corners.
    /// (Reads only what finish() left: safe on two threads at once.)
    Sight test(const Vec& centre, const std::array<Vec, 3>& axis, double wNearest,
               const Ring* rings = nullptr, int ringCount = 0) const;
    /// sightOf() once finish() has run.
    Sight look(int ticket) const;
    /// A round primitive's outline for test(): a cylinder's two end circles, or the circle
    /// where the eye's lines touch a sphere. Returns how many, 0 for other shapes (and for an
    /// eye inside the sphere).
    int roundOutline(const Candidate& c, std::array<Ring, kMaxRings>& out) const;
    void buildHierarchy();

    Settings settings_;
    HelperThread* helper_ = nullptr;
    bool active_ = false;
    bool finished_ = false;
    int width_ = 0, height_ = 0;
    double viewProj_[4][4]{}; // [row][col]
    Vec eye_{};
    // The world direction through pixel corner (i, j) is d0_ + i * dx_ + j * dy_, scaled so
    // its view depth (the clip w) is 1.
    Vec d0_{}, dx_{}, dy_{};
    double nearW_ = 0;
    float rNear_ = 0;
    std::array<std::array<double, 4>, 5> frustum_{}; // world planes, inside >= 0
    // Shapes inside the coarsest round meshes, in their mesh's units.
    double sphereInRadius_ = 0, roundInRadius_ = 0;

    std::vector<Candidate> candidates_;
    struct Key {
        float value;
        std::uint32_t index;
    };
    std::vector<Key> order_;
    std::vector<std::uint32_t> sorted_;
    // The depth buffer and its coarser levels, each texel the farthest (smallest) of the
    // four below it.
    std::vector<std::vector<float>> levels_;
    std::vector<std::array<int, 2>> levelSize_;
    std::vector<float> empty_;
    // The calling thread's and the helper's; the helper draws into helperDepth_.
    std::array<Raster, 2> rasters_;
    std::vector<float> helperDepth_;
    Figures figures_;
};

} // namespace frontend
