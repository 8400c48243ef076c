#include "frontend/OcclusionCuller.h"

#include "engine/render/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace frontend {

namespace {

using Vec = std::array<double, 3>;

Vec add(const Vec& a, const Vec& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
Vec sub(const Vec& a, const Vec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec mul(const Vec& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
double dot(const Vec& a, const Vec& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const Vec& a) {
    return std::sqrt(dot(a, a));
}

/// A 3 x 3 matrix by rows, and its inverse (false when it has none).
using M3 = std::array<Vec, 3>;
bool invert(const M3& m, M3& out) {
    Vec c0 = cross(m[1], m[2]), c1 = cross(m[2], m[0]), c2 = cross(m[0], m[1]);
    double det = dot(m[0], c0);
    double scale = length(m[0]) * length(m[1]) * length(m[2]);
    if (!(std::fabs(det) > 1e-12 * scale)) return false;
    // The inverse's columns are the cofactor rows over the determinant.
    for (int r = 0; r < 3; ++r) {
        out[static_cast<std::size_t>(r)] = {c0[static_cast<std::size_t>(r)] / det,
                                            c1[static_cast<std::size_t>(r)] / det,
                                            c2[static_cast<std::size_t>(r)] / det};
    }
    return true;
}
Vec times(const M3& m, const Vec& v) {
    return {dot(m[0], v), dot(m[1], v), dot(m[2], v)};
}

Vec column(const Mat4& m, int c) {
    return {m.at(0, c), m.at(1, c), m.at(2, c)};
}
/// The model's linear part by rows.
M3 linearPart(const Mat4& m) {
    return {Vec{m.at(0, 0), m.at(0, 1), m.at(0, 2)}, Vec{m.at(1, 0), m.at(1, 1), m.at(1, 2)},
            Vec{m.at(2, 0), m.at(2, 1), m.at(2, 2)}};
}
Vec transform(const Mat4& m, const Vec& p) {
    return {m.at(0, 0) * p[0] + m.at(0, 1) * p[1] + m.at(0, 2) * p[2] + m.at(0, 3),
            m.at(1, 0) * p[0] + m.at(1, 1) * p[1] + m.at(1, 2) * p[2] + m.at(1, 3),
            m.at(2, 0) * p[0] + m.at(2, 1) * p[1] + m.at(2, 2) * p[2] + m.at(2, 3)};
}

/// The mesh's half extents on y: the cylinder and the capsule are 2 tall.
double halfHeight(engine::PrimitiveType shape) {
    return shape == engine::PrimitiveType::Cylinder || shape == engine::PrimitiveType::Capsule
               ? 1.0
               : 0.5;
}

/// A box's face planes (centre +- axis / 2), outward, as the unit normal and the eye's
/// distance behind the plane: s < 0 when the eye is outside the face. False for a flat box.
struct Face {
    Vec n;
    double s;
};
bool boxFaces(const Vec& centre, const std::array<Vec, 3>& axis, const Vec& eye,
              std::array<Face, 6>& faces) {
    for (std::size_t k = 0; k < 3; ++k) {
        const Vec& a = axis[k];
        Vec n = cross(axis[(k + 1) % 3], axis[(k + 2) % 3]);
        double len = length(n);
        if (!(len > 1e-12)) return false;
        if (dot(n, a) < 0) len = -len;
        n = mul(n, 1 / len);
        double mid = dot(n, centre) - dot(n, eye), half = 0.5 * std::fabs(dot(n, a));
        faces[2 * k] = {n, mid + half};
        faces[2 * k + 1] = {mul(n, -1), -mid + half};
    }
    return true;
}

/// The distance from the centre to the nearest face plane of a sphere drawn with `segments`:
/// the ball of that radius lies inside the mesh.
double sphereInRadius(int segments) {
    engine::MeshData d = engine::primitiveMeshData(engine::PrimitiveType::Sphere, segments);
    double best = 0.5;
    for (std::size_t t = 0; t + 2 < d.indices.size(); t += 3) {
        auto p = [&](std::size_t k) {
            engine::Vector3 v = d.positions[d.indices[t + k]];
            return Vec{v.x, v.y, v.z};
        };
        Vec a = p(0), b = p(1), c = p(2);
        Vec n = cross(sub(b, a), sub(c, a));
        double len = length(n);
        if (len < 1e-9) continue; // the poles' folded quads
        best = std::min(best, std::fabs(dot(n, a)) / len);
    }
    return best;
}

/// A circle about `middle` in the plane of the unit vectors `u` and `v` (square to each
/// other).
struct Circle {
    Vec middle, u, v;
    double radius;
};
/// Where the lines from `eye` touch a ball of radius `r` about the origin; false when the eye
/// is not outside it.
bool touchingCircle(const Vec& eye, double r, Circle& out) {
    double dist = length(eye);
    if (!(dist > r * 1.001)) return false;
    Vec axis = mul(eye, 1 / dist);
    double lift = r * r / dist;
    Vec helper = std::fabs(axis[1]) < 0.9 ? Vec{0, 1, 0} : Vec{1, 0, 0};
    Vec u = cross(axis, helper);
    u = mul(u, 1 / length(u));
    out = {mul(axis, lift), u, cross(axis, u), std::sqrt(r * r - lift * lift)};
    return true;
}
/// A circle of the mesh's space in the world, placed by `model`: its middle, and its two axes
/// as long as its radius.
std::array<Vec, 3> placed(const Circle& c, const Mat4& model) {
    M3 linear = linearPart(model);
    return {transform(model, c.middle), times(linear, mul(c.u, c.radius)),
            times(linear, mul(c.v, c.radius))};
}
constexpr int kRingPoints = 8;
using Octagon = std::array<std::array<double, 2>, kRingPoints>;
// Octagons on the unit circle, as (u, v): one inside it, its corners on the circle; one around
// it, its sides touching the circle half way along, at the inner one's corners (its own are
// 1 / cos(pi / 8) from the middle).
constexpr double kHalf = 0.70710678118654752, kTan = 0.41421356237309505;
constexpr Octagon kInside = {{{1, 0},
                              {kHalf, kHalf},
                              {0, 1},
                              {-kHalf, kHalf},
                              {-1, 0},
                              {-kHalf, -kHalf},
                              {0, -1},
                              {kHalf, -kHalf}}};
constexpr Octagon kAround = {{{1, kTan},
                              {kTan, 1},
                              {-kTan, 1},
                              {-1, kTan},
                              {-1, -kTan},
                              {-kTan, -1},
                              {kTan, -1},
                              {1, -kTan}}};

// Edges of a box between corners whose index differs in one bit.
constexpr std::array<std::array<int, 2>, 12> kBoxEdges = {{{0, 1},
                                                           {2, 3},
                                                           {4, 5},
                                                           {6, 7},
                                                           {0, 2},
                                                           {1, 3},
                                                           {4, 6},
                                                           {5, 7},
                                                           {0, 4},
                                                           {1, 5},
                                                           {2, 6},
                                                           {3, 7}}};
constexpr std::array<std::array<int, 2>, 8> kRingEdges = {
    {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0}}};

/// A tested volume is hidden only when it is this much farther (in 1 / depth) than the
/// occluders: well past the drawn depth buffer's own precision.
constexpr float kDepthSlack = 1e-3f;
constexpr float kUncovered = -1.0f;
/// A tested volume bigger than this many pixels on the screen is not looked at pixel by pixel.
constexpr int kPreciseTestPixels = 4096;
/// ... and one bigger than this many pixels across is looked at on a coarser level.
constexpr int kPreciseSpan = 32;
/// Occluders are drawn nearest first, sorted into this many slices of depth.
constexpr int kDepthBuckets = 64;
/// With a helper thread, at least this many occluders or tests are shared with it: waking it
/// costs up to a tenth of a millisecond on a virtual machine, and the halves of fewer save less.
constexpr std::size_t kHelpedOccluders = 256;
constexpr std::size_t kHelpedTests = 1024;

} // namespace

OcclusionCuller::OcclusionCuller(Settings settings, HelperThread* helper)
    : settings_(settings), helper_(helper && helper->running() ? helper : nullptr) {
    settings_.height = std::clamp(settings_.height, 8, 1024);
    settings_.maxOccluders = std::max(settings_.maxOccluders, 0);
    settings_.roundSegments = std::max(settings_.roundSegments, 3);
    // Finer meshes hold coarser ones' inner balls in practice; take the smallest to be sure.
    sphereInRadius_ = 0.5;
    for (int s = settings_.roundSegments; s <= std::max(settings_.roundSegments, 32); ++s)
        sphereInRadius_ = std::min(sphereInRadius_, sphereInRadius(s));
    roundInRadius_ = 0.5 * std::cos(3.14159265358979 / settings_.roundSegments);
}

bool OcclusionCuller::begin(const Mat4& viewProj, int viewportWidth, int viewportHeight) {
    active_ = false;
    finished_ = false;
    figures_ = {};
    candidates_.clear();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            viewProj_[r][c] = viewProj.at(r, c);

    height_ = settings_.height;
    double aspect = viewportHeight > 0 ? double(std::max(viewportWidth, 1)) / viewportHeight : 1;
    width_ = std::clamp(static_cast<int>(std::lround(height_ * aspect)), 8, 2048);
    if (levels_.empty() || levelSize_.front() != std::array<int, 2>{width_, height_}) {
        levels_.clear();
        levelSize_.clear();
        int w = width_, h = height_;
        while (true) {
            levels_.emplace_back(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0f);
            levelSize_.push_back({w, h});
            if (w == 1 && h == 1) break;
            w = (w + 1) / 2;
            h = (h + 1) / 2;
        }
        for (Raster& r : rasters_) {
            r.rowA.assign(static_cast<std::size_t>(width_) + 1, 0.0f);
            r.rowB.assign(r.rowA.size(), 0.0f);
        }
    }
    std::fill(levels_.front().begin(), levels_.front().end(), 0.0f);

    // Clip x, y and w of a world direction are linear in it; the eye is where all three
    // vanish, and the direction through a point of the screen solves them for (x, y, 1).
    M3 a{Vec{viewProj_[0][0], viewProj_[0][1], viewProj_[0][2]},
         Vec{viewProj_[1][0], viewProj_[1][1], viewProj_[1][2]},
         Vec{viewProj_[3][0], viewProj_[3][1], viewProj_[3][2]}};
    M3 inv;
    if (!invert(a, inv)) return false;
    // The inverse by rows: times() takes rows.
    eye_ = times(inv, Vec{-viewProj_[0][3], -viewProj_[1][3], -viewProj_[3][3]});
    double w = width_, h = height_;
    d0_ = times(inv, Vec{-1, 1, 1});
    dx_ = times(inv, Vec{2 / w, 0, 0});
    dy_ = times(inv, Vec{0, -2 / h, 0});
    // The near plane: clip z = -w along the view's middle.
    Vec middle = times(inv, Vec{0, 0, 1});
    double z0 = dot(Vec{viewProj_[2][0], viewProj_[2][1], viewProj_[2][2]}, eye_) + viewProj_[2][3];
    double k = dot(Vec{viewProj_[2][0], viewProj_[2][1], viewProj_[2][2]}, middle);
    if (!(std::fabs(k + 1) > 1e-12)) return false;
    nearW_ = -z0 / (k + 1);
    if (!(nearW_ > 0) || !std::isfinite(nearW_)) return false;
    rNear_ = static_cast<float>(1 / nearW_);

    // The side planes and the near one, for throwing out occluders off the screen.
    const int rows[5][2] = {{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}};
    for (int p = 0; p < 5; ++p) {
        std::array<double, 4> pl{};
        for (int c = 0; c < 4; ++c)
            pl[static_cast<std::size_t>(c)] =
                viewProj_[3][c] + rows[p][1] * viewProj_[rows[p][0]][c];
        double len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        if (len > 0)
            for (double& v : pl)
                v /= len;
        frustum_[static_cast<std::size_t>(p)] = pl;
    }
    active_ = true;
    return true;
}

int OcclusionCuller::addOccluder(engine::PrimitiveType shape, const Mat4& model) {
    if (!active_ || finished_) return -1;
    using P = engine::PrimitiveType;
    auto ticket = static_cast<int>(candidates_.size());
    Candidate& cand = candidates_.emplace_back(Candidate{model, shape, 0, 0, false, false, false});
    bool occludes =
        shape == P::Box || shape == P::Sphere || shape == P::Cylinder || shape == P::Capsule;
    if (!occludes) return ticket;
    Vec c = column(model, 3);
    double radius = 0.5 * (length(column(model, 0)) + length(column(model, 2))) +
                    halfHeight(shape) * length(column(model, 1));
    for (const auto& pl : frustum_)
        if (pl[0] * c[0] + pl[1] * c[1] + pl[2] * c[2] + pl[3] < -radius) {
            cand.outside = true;
            return ticket;
        }
    double w = dot(Vec{viewProj_[3][0], viewProj_[3][1], viewProj_[3][2]}, c) + viewProj_[3][3];
    cand.score = static_cast<float>(radius / std::max(w, nearW_));
    cand.depth = static_cast<float>(w);
    cand.offered = true;
    ++figures_.candidates;
    return ticket;
}

void OcclusionCuller::finish() {
    if (finished_) return;
    finished_ = true;
    if (!active_) return;
    order_.clear();
    for (std::size_t i = 0; i < candidates_.size(); ++i)
        if (candidates_[i].offered)
            order_.push_back({candidates_[i].score, static_cast<std::uint32_t>(i)});
    auto count = std::min(order_.size(), static_cast<std::size_t>(settings_.maxOccluders));
    if (count < order_.size())
        std::nth_element(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(count),
                         order_.end(),
                         [](const Key& a, const Key& b) { return a.value > b.value; });
    // Nearest first, roughly (by buckets of depth): an occluder wholly behind those drawn
    // before it adds nothing, and is skipped.
    order_.resize(count);
    float nearest = std::numeric_limits<float>::max(), farthest = 0;
    for (const Key& k : order_) {
        nearest = std::min(nearest, candidates_[k.index].depth);
        farthest = std::max(farthest, candidates_[k.index].depth);
    }
    const float perBucket = (kDepthBuckets - 1) / std::max(farthest - nearest, 1e-6f);
    std::array<std::uint32_t, kDepthBuckets + 1> start{};
    for (Key& k : order_) {
        k.value = std::min((candidates_[k.index].depth - nearest) * perBucket,
                           static_cast<float>(kDepthBuckets - 1));
        ++start[static_cast<std::size_t>(k.value) + 1];
    }
    for (std::size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    sorted_.resize(count);
    for (const Key& k : order_)
        sorted_[start[static_cast<std::size_t>(k.value)]++] = k.index;
    for (Raster& r : rasters_)
        r.drawn = 0;
    rasters_[0].depth = levels_.front().data();
    if (helper_ && sorted_.size() >= kHelpedOccluders) {
        // Every other one each, so both get near and far ones; each pixel then keeps the
        // nearer of the two buffers, as if all had been drawn into one. (One skips only what
        // its own half already hides.)
        helperDepth_.assign(levels_.front().size(), 0.0f);
        rasters_[1].depth = helperDepth_.data();
        auto drawHalf = [this](Raster& r, std::size_t first) {
            for (std::size_t k = first; k < sorted_.size(); k += 2)
                rasteriseCandidate(candidates_[sorted_[k]], r);
        };
        helper_->split([&] { drawHalf(rasters_[1], 1); }, [&] { drawHalf(rasters_[0], 0); });
        std::vector<float>& depth = levels_.front();
        for (std::size_t i = 0; i < depth.size(); ++i)
            depth[i] = std::max(depth[i], helperDepth_[i]);
    } else {
        for (std::uint32_t i : sorted_)
            rasteriseCandidate(candidates_[i], rasters_[0]);
    }
    figures_.occluders = rasters_[0].drawn + rasters_[1].drawn;
    buildHierarchy();
}

void OcclusionCuller::rasteriseCandidate(Candidate& cand, Raster& r) const {
    using P = engine::PrimitiveType;
    if (cand.shape == P::Box) {
        cand.covered = !rasteriseBox(cand.model, r);
        return;
    }
    {
        // Behind what is drawn already, the whole mesh and so its inner shape too.
        Mat4 bounds = boundsOf(cand.shape, cand.model);
        Projected proj;
        project(column(bounds, 3), {column(bounds, 0), column(bounds, 1), column(bounds, 2)}, proj);
        int rect[4];
        if (proj.behind == 0 && boxRect(proj, rect) && covered(r.depth, proj.wMin, rect)) {
            cand.covered = true;
            return;
        }
    }
    // A mesh reaching the near plane (the eye inside it included) is cut open there and shows
    // what is behind it: it does not occlude. (A box occluder is exact and checks that pixel
    // by pixel.)
    double hh = halfHeight(cand.shape);
    double radius = 0.5 * (length(column(cand.model, 0)) + length(column(cand.model, 2))) +
                    hh * length(column(cand.model, 1));
    Vec centre = column(cand.model, 3);
    Vec q{viewProj_[3][0], viewProj_[3][1], viewProj_[3][2]};
    if (dot(q, centre) + viewProj_[3][3] - radius * length(q) <= nearW_) return;
    // The eye in the mesh's own space.
    M3 inv;
    if (!invert(linearPart(cand.model), inv)) return;
    Vec e = times(inv, sub(eye_, centre));

    if (cand.shape == P::Sphere) {
        // The outline of the mesh's inner ball seen from the eye: the circle where the cone
        // from the eye touches it, as a polygon inside that circle.
        Circle touch;
        if (!touchingCircle(e, sphereInRadius_, touch)) return;
        auto [middle, u, v] = placed(touch, cand.model);
        std::array<Vec, kRingPoints> points;
        for (std::size_t k = 0; k < points.size(); ++k)
            points[k] = add(middle, add(mul(u, kInside[k][0]), mul(v, kInside[k][1])));
        rasteriseRing(points, r);
        return;
    }

    // Cylinders and capsules: a box inside the straight part, turned to face the eye, as wide
    // as it can be where the view is level and deeper where it looks down on the top.
    double rho = roundInRadius_;
    double level = std::sqrt(e[0] * e[0] + e[2] * e[2]);
    double height = cand.shape == P::Cylinder ? 1.0 : 0.5;
    Vec u{1, 0, 0}, v{0, 0, 1};
    double sinPhi = std::sqrt(0.5);
    if (level > 1e-9) {
        v = {e[0] / level, 0, e[2] / level};
        u = {v[2], 0, -v[0]};
        // Its outline's area from elevation t goes as cos p (H cos t + rho sin p sin t) for
        // half-width rho cos p and half-depth rho sin p.
        double slant = std::sqrt(level * level + e[1] * e[1]);
        double a = height * level / slant, b = rho * std::fabs(e[1]) / slant;
        sinPhi = b > 1e-9 ? (-a + std::sqrt(a * a + 8 * b * b)) / (4 * b) : 0;
        sinPhi = std::clamp(sinPhi, 0.05, 0.95);
    }
    double half = rho * std::sqrt(1 - sinPhi * sinPhi), deep = rho * sinPhi;
    Mat4 box;
    for (int row = 0; row < 3; ++row) {
        auto k = static_cast<std::size_t>(row);
        box.at(row, 0) = static_cast<float>(u[k] * 2 * half);
        box.at(row, 2) = static_cast<float>(v[k] * 2 * deep);
    }
    box.at(1, 1) = static_cast<float>(2 * height);
    rasteriseBox(cand.model * box, r);
}

OcclusionCuller::Affine OcclusionCuller::direction(const Vec& g) const {
    return {static_cast<float>(dot(g, dx_)), static_cast<float>(dot(g, dy_)),
            static_cast<float>(dot(g, d0_))};
}

OcclusionCuller::Affine OcclusionCuller::planeDepth(const Vec& n, double s) const {
    // Along the direction D (view depth 1 per unit), the plane n.p = d is met at depth
    // (d - n.eye) / n.D, so its 1 / depth is n.D / s: affine on the screen.
    return direction(mul(n, 1 / s));
}

bool OcclusionCuller::rasteriseBox(const Mat4& model, Raster& r) const {
    std::array<Vec, 3> axis{column(model, 0), column(model, 1), column(model, 2)};
    Vec c = column(model, 3);
    Projected proj;
    project(c, axis, proj);
    int rect[4];
    if (proj.behind == 8) return true;
    if (proj.behind == 0) {
        if (!boxRect(proj, rect)) return true;
        if (covered(r.depth, proj.wMin, rect)) return false;
    } else {
        // Cut by the near plane: the corners in front and where the edges cross it.
        std::array<Vec, 8> corners;
        for (int i = 0; i < 8; ++i) {
            Vec p = c;
            for (int k = 0; k < 3; ++k)
                p = add(p, mul(axis[static_cast<std::size_t>(k)], (i >> k & 1) ? 0.5 : -0.5));
            corners[static_cast<std::size_t>(i)] = p;
        }
        if (!rectOf(corners.data(), 8, kBoxEdges.data(), 12, rect)) return true;
    }
    std::array<Face, 6> faces;
    if (!boxFaces(c, axis, eye_, faces)) return true;
    r.frontCount = r.backCount = r.edgeCount = 0;
    for (const Face& f : faces) {
        if (std::fabs(f.s) < 1e-6) {
            // The eye in the face's plane: a ray stays on the side it starts, so the face
            // bounds the box on the screen like an edge.
            r.edges[static_cast<std::size_t>(r.edgeCount++)] = direction(mul(f.n, -1));
        } else if (f.s < 0) {
            r.front[static_cast<std::size_t>(r.frontCount++)] = planeDepth(f.n, f.s);
        } else {
            r.back[static_cast<std::size_t>(r.backCount++)] = planeDepth(f.n, f.s);
        }
    }
    if (r.frontCount == 0) return true; // the eye is inside
    ++r.drawn;
    rasterise(r, rect[0], rect[1], rect[2], rect[3]);
    return true;
}

void OcclusionCuller::rasteriseRing(const std::array<Vec, 8>& points, Raster& r) const {
    const int count = kRingPoints;
    // Newell's normal, sound for any convex polygon.
    Vec n{0, 0, 0}, centroid{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const Vec& a = points[i];
        const Vec& b = points[(i + 1) % count];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        centroid = add(centroid, a);
    }
    centroid = mul(centroid, 1.0 / count);
    double len = length(n);
    if (!(len > 1e-12)) return;
    n = mul(n, 1 / len);
    double s = dot(n, centroid) - dot(n, eye_);
    if (s > 0) {
        n = mul(n, -1);
        s = -s;
    }
    if (s > -1e-7) return; // seen edge-on
    r.frontCount = r.backCount = r.edgeCount = 0;
    r.front[static_cast<std::size_t>(r.frontCount++)] = planeDepth(n, s);
    Vec toCentroid = sub(centroid, eye_);
    for (int i = 0; i < count; ++i) {
        Vec g = cross(sub(points[i], eye_), sub(points[(i + 1) % count], eye_));
        double side = dot(g, toCentroid);
        if (side == 0) return;
        if (side < 0) g = mul(g, -1);
        r.edges[static_cast<std::size_t>(r.edgeCount++)] = direction(g);
    }
    int rect[4];
    if (!rectOf(points.data(), count, kRingEdges.data(), count, rect)) return;
    double wMin = std::numeric_limits<double>::infinity();
    for (const Vec& p : points)
        wMin = std::min(wMin, viewProj_[3][0] * p[0] + viewProj_[3][1] * p[1] +
                                  viewProj_[3][2] * p[2] + viewProj_[3][3]);
    if (covered(r.depth, wMin, rect)) return;
    ++r.drawn;
    rasterise(r, rect[0], rect[1], rect[2], rect[3]);
}

bool OcclusionCuller::rectOf(const Vec* points, int count, const std::array<int, 2>* edges,
                             int edgeCount, int rect[4]) const {
    double lo[2] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[2] = {-lo[0], -lo[1]};
    auto clipW = [&](const Vec& p) {
        return viewProj_[3][0] * p[0] + viewProj_[3][1] * p[1] + viewProj_[3][2] * p[2] +
               viewProj_[3][3];
    };
    auto take = [&](const Vec& p, double w) {
        for (int a = 0; a < 2; ++a) {
            double clip = viewProj_[a][0] * p[0] + viewProj_[a][1] * p[1] + viewProj_[a][2] * p[2] +
                          viewProj_[a][3];
            double ndc = clip / w;
            double px = a == 0 ? (ndc + 1) * 0.5 * width_ : (1 - ndc) * 0.5 * height_;
            lo[a] = std::min(lo[a], px);
            hi[a] = std::max(hi[a], px);
        }
    };
    std::array<double, 16> w{};
    for (int i = 0; i < count; ++i) {
        w[static_cast<std::size_t>(i)] = clipW(points[i]);
        if (w[static_cast<std::size_t>(i)] > nearW_)
            take(points[i], w[static_cast<std::size_t>(i)]);
    }
    for (int e = 0; e < edgeCount; ++e) {
        int a = edges[e][0], b = edges[e][1];
        double wa = w[static_cast<std::size_t>(a)], wb = w[static_cast<std::size_t>(b)];
        if ((wa > nearW_) == (wb > nearW_)) continue;
        double t = (nearW_ - wa) / (wb - wa);
        Vec p = add(points[a], mul(sub(points[b], points[a]), t));
        take(p, std::max(clipW(p), nearW_));
    }
    return occluderRect(lo, hi, rect);
}

bool OcclusionCuller::occluderRect(const double lo[2], const double hi[2], int rect[4]) const {
    // Narrower than a pixel, it covers none wholly.
    if (!(hi[0] - lo[0] >= 1 && hi[1] - lo[1] >= 1)) return false;
    rect[0] = static_cast<int>(std::max(0.0, std::floor(lo[0])));
    rect[1] = static_cast<int>(std::max(0.0, std::floor(lo[1])));
    rect[2] = static_cast<int>(std::min<double>(width_, std::ceil(hi[0])));
    rect[3] = static_cast<int>(std::min<double>(height_, std::ceil(hi[1])));
    return rect[0] < rect[2] && rect[1] < rect[3];
}

bool OcclusionCuller::covered(const float* depth, double wMin, const int rect[4]) const {
    if (!(wMin > nearW_)) return false;
    const float nearest = static_cast<float>(1 / wMin);
    for (int y = rect[1]; y < rect[3]; ++y) {
        const float* row = depth + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = rect[0]; x < rect[2]; ++x)
            if (!(row[x] > nearest)) return false;
    }
    return true;
}

void OcclusionCuller::project(const Vec& centre, const std::array<Vec, 3>& axis,
                              Projected& out) const {
    // Clip coordinates are affine: the centre's, plus or minus half of each axis's.
    double cc[4], ca[3][4];
    for (int r = 0; r < 4; ++r) {
        cc[r] = viewProj_[r][0] * centre[0] + viewProj_[r][1] * centre[1] +
                viewProj_[r][2] * centre[2] + viewProj_[r][3];
        for (int k = 0; k < 3; ++k) {
            const Vec& a = axis[static_cast<std::size_t>(k)];
            ca[k][r] =
                0.5 * (viewProj_[r][0] * a[0] + viewProj_[r][1] * a[1] + viewProj_[r][2] * a[2]);
        }
    }
    // Branch-free over the eight corners, so the loops vectorise.
    static constexpr double sx[8] = {-1, 1, -1, 1, -1, 1, -1, 1};
    static constexpr double sy[8] = {-1, -1, 1, 1, -1, -1, 1, 1};
    static constexpr double sz[8] = {-1, -1, -1, -1, 1, 1, 1, 1};
    double cx[8], cy[8];
    for (std::size_t i = 0; i < 8; ++i) {
        cx[i] = cc[0] + sx[i] * ca[0][0] + sy[i] * ca[1][0] + sz[i] * ca[2][0];
        cy[i] = cc[1] + sx[i] * ca[0][1] + sy[i] * ca[1][1] + sz[i] * ca[2][1];
        out.w[i] = cc[3] + sx[i] * ca[0][3] + sy[i] * ca[1][3] + sz[i] * ca[2][3];
    }
    const double halfW = 0.5 * width_, halfH = 0.5 * height_, nearW = nearW_;
    out.wMin = out.w[0];
    out.behind = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const bool front = out.w[i] > nearW;
        const double inv = front ? 1 / out.w[i] : 0.0;
        out.x[i] = (cx[i] * inv + 1) * halfW;
        out.y[i] = (1 - cy[i] * inv) * halfH;
        out.wMin = std::min(out.wMin, out.w[i]);
        out.behind += front ? 0 : 1;
    }
    // The centre, for the quickest test.
    out.centreW = cc[3];
    if (cc[3] > nearW_) {
        out.centreX = (cc[0] / cc[3] + 1) * 0.5 * width_;
        out.centreY = (1 - cc[1] / cc[3]) * 0.5 * height_;
    }
}

bool OcclusionCuller::boxRect(const Projected& p, int rect[4]) const {
    double lo[2] = {p.x[0], p.y[0]}, hi[2] = {p.x[0], p.y[0]};
    for (std::size_t i = 1; i < 8; ++i) {
        lo[0] = std::min(lo[0], p.x[i]);
        hi[0] = std::max(hi[0], p.x[i]);
        lo[1] = std::min(lo[1], p.y[i]);
        hi[1] = std::max(hi[1], p.y[i]);
    }
    return occluderRect(lo, hi, rect);
}

template <int F, int B, int G>
void OcclusionCuller::rasteriseFixed(Raster& r, int x0, int y0, int x1, int y1) const {
    const int n = x1 - x0 + 1; // corners across
    float* prev = r.rowA.data();
    float* cur = r.rowB.data();
    float* depth = r.depth;
    const float rNear = rNear_;
    const float fx0 = static_cast<float>(x0);
    Affine f[F > 0 ? F : 1], b[B > 0 ? B : 1], g[G > 0 ? G : 1];
    for (int k = 0; k < F; ++k)
        f[k] = r.front[static_cast<std::size_t>(k)];
    for (int k = 0; k < B; ++k)
        b[k] = r.back[static_cast<std::size_t>(k)];
    for (int k = 0; k < G; ++k)
        g[k] = r.edges[static_cast<std::size_t>(k)];
    for (int j = y0; j <= y1; ++j) {
        const float fy = static_cast<float>(j);
        float fc[F > 0 ? F : 1], bc[B > 0 ? B : 1], gc[G > 0 ? G : 1];
        for (int k = 0; k < F; ++k)
            fc[k] = f[k].b * fy + f[k].c + f[k].a * fx0;
        for (int k = 0; k < B; ++k)
            bc[k] = b[k].b * fy + b[k].c + b[k].a * fx0;
        for (int k = 0; k < G; ++k)
            gc[k] = g[k].b * fy + g[k].c + g[k].a * fx0;
        // Each corner: covered when the ray through it meets every front face beyond the near
        // plane, enters through the last of them before it leaves through any back face, and
        // passes inside every edge; its depth is where it enters.
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i);
            float lo = f[0].a * x + fc[0], hi = lo;
            for (int k = 1; k < F; ++k) {
                float v = f[k].a * x + fc[k];
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            float out = 0.0f; // no exit in front: it leaves at infinity
            for (int k = 0; k < B; ++k) {
                float v = b[k].a * x + bc[k];
                out = v > out ? v : out;
            }
            float inside = 0.0f;
            for (int k = 0; k < G; ++k) {
                float v = g[k].a * x + gc[k];
                inside = v < inside ? v : inside;
            }
            bool ok = (lo > 0.0f) & (hi <= rNear) & (lo >= out) & (inside >= 0.0f);
            cur[i] = ok ? lo : kUncovered;
        }
        if (j > y0) {
            // A pixel is covered when its four corners are, at the farthest of their depths
            // (the entry depth is the least of affine functions, lowest at a corner).
            float* row =
                depth + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(width_) + x0;
            for (int i = 0; i + 1 < n; ++i) {
                float p = prev[i] < prev[i + 1] ? prev[i] : prev[i + 1];
                float c = cur[i] < cur[i + 1] ? cur[i] : cur[i + 1];
                float v = p < c ? p : c;
                row[i] = v > row[i] ? v : row[i];
            }
        }
        std::swap(prev, cur);
    }
}

void OcclusionCuller::rasterise(Raster& r, int x0, int y0, int x1, int y1) const {
    // The usual shapes with their counts fixed, so the corner loop unrolls and vectorises.
    if (r.edgeCount == 0 && r.frontCount + r.backCount == 6) {
        if (r.frontCount == 1) return rasteriseFixed<1, 5, 0>(r, x0, y0, x1, y1);
        if (r.frontCount == 2) return rasteriseFixed<2, 4, 0>(r, x0, y0, x1, y1);
        if (r.frontCount == 3) return rasteriseFixed<3, 3, 0>(r, x0, y0, x1, y1);
    }
    if (r.frontCount == 1 && r.backCount == 0 && r.edgeCount == kRingPoints)
        return rasteriseFixed<1, 0, kRingPoints>(r, x0, y0, x1, y1);
    // Anything else (a box with the eye in a face's plane): padded with functions that change
    // nothing, a repeated front face, back faces never met and edges always passed.
    if (r.frontCount > 3 || r.backCount > 5 || r.edgeCount > 6) return;
    for (int k = r.frontCount; k < 3; ++k)
        r.front[static_cast<std::size_t>(k)] = r.front[0];
    for (int k = r.backCount; k < 5; ++k)
        r.back[static_cast<std::size_t>(k)] = {0, 0, 0};
    for (int k = r.edgeCount; k < 6; ++k)
        r.edges[static_cast<std::size_t>(k)] = {0, 0, 1};
    rasteriseFixed<3, 5, 6>(r, x0, y0, x1, y1);
}

void OcclusionCuller::buildHierarchy() {
    for (std::size_t l = 1; l < levels_.size(); ++l) {
        const auto& fine = levels_[l - 1];
        auto& coarse = levels_[l];
        int fw = levelSize_[l - 1][0], fh = levelSize_[l - 1][1];
        int cw = levelSize_[l][0], ch = levelSize_[l][1];
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                int fx = 2 * x, fy = 2 * y;
                int fx1 = std::min(fx + 1, fw - 1), fy1 = std::min(fy + 1, fh - 1);
                auto at = [&](int px, int py) {
                    return fine[static_cast<std::size_t>(py) * static_cast<std::size_t>(fw) +
                                static_cast<std::size_t>(px)];
                };
                coarse[static_cast<std::size_t>(y) * static_cast<std::size_t>(cw) +
                       static_cast<std::size_t>(x)] = std::min(std::min(at(fx, fy), at(fx1, fy)),
                                                               std::min(at(fx, fy1), at(fx1, fy1)));
            }
    }
}

OcclusionCuller::Sight OcclusionCuller::test(const Vec& centre, const std::array<Vec, 3>& axis,
                                             double wNearest, const Ring* rings,
                                             int ringCount) const {
    if (!active_) return Sight::Seen;
    // The box's corners on the screen.
    Projected proj;
    project(centre, axis, proj);
    // The quickest answer, for what is plainly seen: the box is at least as near as its centre
    // along the centre's ray, so nothing nearer where the centre lands means it shows.
    if (proj.centreW > nearW_ && proj.centreX >= 0 && proj.centreX < width_ && proj.centreY >= 0 &&
        proj.centreY < height_ &&
        !(levels_
              .front()[static_cast<std::size_t>(proj.centreY) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(proj.centreX)] >
          static_cast<float>(1 / proj.centreW) * (1 + kDepthSlack)))
        return Sight::Seen;
    const int behind = proj.behind;
    if (behind == 8) return Sight::Outside;
    // Reaching the near plane: seen (it may be cut open right in front of the eye).
    wNearest = std::max(wNearest, proj.wMin);
    if (behind > 0 || wNearest <= nearW_) return Sight::Seen;
    // The points whose hull on the screen holds the volume: the box's corners, or the
    // corners of the octagons around the rings given. Clip coordinates are affine, so a
    // ring's are those of its middle and its axes.
    const int count = rings ? ringCount * kRingPoints : 8;
    // (Written for the first `count` before any is read: not cleared, a test being hot.)
    std::array<std::array<double, 2>, kMaxOutline> screen;
    std::array<std::array<double, 3>, 3 * kMaxRings> ringClip; // x, y, w: middle, u, v
    auto clipOf = [this](const Vec& p, double one) -> std::array<double, 3> {
        std::array<double, 3> c;
        for (int r = 0; r < 3; ++r) {
            const int row = r < 2 ? r : 3;
            c[static_cast<std::size_t>(r)] = viewProj_[row][0] * p[0] + viewProj_[row][1] * p[1] +
                                             viewProj_[row][2] * p[2] + viewProj_[row][3] * one;
        }
        return c;
    };
    // The point (a, b) of ring r on the screen, and its clip w.
    auto onRing = [&](int r, const std::array<double, 2>& ab, std::array<double, 2>& at) {
        const auto& m = ringClip[static_cast<std::size_t>(3 * r)];
        const auto& u = ringClip[static_cast<std::size_t>(3 * r + 1)];
        const auto& v = ringClip[static_cast<std::size_t>(3 * r + 2)];
        double x = m[0] + ab[0] * u[0] + ab[1] * v[0], y = m[1] + ab[0] * u[1] + ab[1] * v[1],
               w = m[2] + ab[0] * u[2] + ab[1] * v[2];
        at = {(x / w + 1) * 0.5 * width_, (1 - y / w) * 0.5 * height_};
        return w;
    };
    double lo[2] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[2] = {-lo[0], -lo[1]};
    for (int r = 0; r < (rings ? ringCount : 0); ++r) {
        const Ring& ring = rings[r];
        ringClip[static_cast<std::size_t>(3 * r)] = clipOf(ring.middle, 1);
        ringClip[static_cast<std::size_t>(3 * r + 1)] = clipOf(ring.u, 0);
        ringClip[static_cast<std::size_t>(3 * r + 2)] = clipOf(ring.v, 0);
    }
    for (int i = 0; i < count; ++i) {
        auto k = static_cast<std::size_t>(i);
        if (rings) {
            if (!(onRing(i / kRingPoints, kAround[k % kRingPoints], screen[k]) > nearW_))
                return Sight::Seen;
        } else {
            screen[k] = {proj.x[k], proj.y[k]};
        }
        lo[0] = std::min(lo[0], screen[k][0]);
        hi[0] = std::max(hi[0], screen[k][0]);
        lo[1] = std::min(lo[1], screen[k][1]);
        hi[1] = std::max(hi[1], screen[k][1]);
    }
    if (hi[0] <= 0 || lo[0] >= width_ || hi[1] <= 0 || lo[1] >= height_) return Sight::Outside;
    int x0 = std::clamp(static_cast<int>(std::floor(lo[0])), 0, width_ - 1);
    int x1 = std::clamp(static_cast<int>(std::floor(hi[0])), 0, width_ - 1);
    int y0 = std::clamp(static_cast<int>(std::floor(lo[1])), 0, height_ - 1);
    int y1 = std::clamp(static_cast<int>(std::floor(hi[1])), 0, height_ - 1);
    const float rNearest = static_cast<float>(1 / wNearest);
    const float* depth = levels_.front().data();
    auto depthAt = [&](double px, double py) {
        int x = std::clamp(static_cast<int>(px), 0, width_ - 1);
        int y = std::clamp(static_cast<int>(py), 0, height_ - 1);
        return depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)];
    };

    // Quick answers for what is plainly seen: where a point of the volume lands on the
    // screen it is at least as near as that point, so nothing nearer there means it shows.
    // The points: the box's corners; or the rings' points where the octagons touch them (the
    // octagons' corners lie outside).
    auto plainlySeen = [&](const std::array<double, 2>& p, double w) {
        return p[0] >= 0 && p[0] < width_ && p[1] >= 0 && p[1] < height_ &&
               !(depthAt(p[0], p[1]) > static_cast<float>(1 / w) * (1 + kDepthSlack));
    };
    if (!rings) {
        for (std::size_t i = 0; i < 8; ++i)
            if (plainlySeen(screen[i], proj.w[i])) return Sight::Seen;
    } else {
        for (int i = 0; i < count; ++i) {
            std::array<double, 2> at;
            double w =
                onRing(i / kRingPoints, kInside[static_cast<std::size_t>(i % kRingPoints)], at);
            if (plainlySeen(at, w)) return Sight::Seen;
        }
    }

    // First the whole rectangle against its nearest depth, from the level where it spans at
    // most 4 x 4 texels down to two finer ones: a coarse texel holds the farthest depth of the
    // pixels under it.
    {
        const float threshold = rNearest * (1 + kDepthSlack);
        int top = 0;
        while (top + 1 < static_cast<int>(levels_.size()) &&
               ((x1 >> top) - (x0 >> top) > 3 || (y1 >> top) - (y0 >> top) > 3))
            ++top;
        for (int l = top; l >= std::max(0, top - 2); --l) {
            const auto& level = levels_[static_cast<std::size_t>(l)];
            int lw = levelSize_[static_cast<std::size_t>(l)][0];
            bool hidden = true;
            for (int y = y0 >> l; y <= y1 >> l && hidden; ++y)
                for (int x = x0 >> l; x <= x1 >> l; ++x)
                    if (!(level[static_cast<std::size_t>(y) * static_cast<std::size_t>(lw) +
                                static_cast<std::size_t>(x)] > threshold)) {
                        hidden = false;
                        break;
                    }
            if (hidden) return Sight::Hidden;
        }
    }
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kPreciseTestPixels) return Sight::Seen;
    // A big box is looked at on a coarser level, its texels holding the farthest of their
    // pixels: a few tens of texels across at most.
    int level = 0;
    while (level + 1 < static_cast<int>(levels_.size()) &&
           ((x1 >> level) - (x0 >> level) >= kPreciseSpan ||
            (y1 >> level) - (y0 >> level) >= kPreciseSpan))
        ++level;
    const double unit = static_cast<double>(1 << level);

    // Then pixel by pixel over the box's outline only, each pixel against the nearest depth
    // the box can have in it: the rectangle's corners beyond the outline show what is behind
    // the box, and a box seen from above is far nearer at its front than at its back.
    // The outline: the convex hull of the corners (all in front of the eye here).
    std::array<std::array<double, 2>, kMaxOutline> pts;
    for (int i = 0; i < count; ++i)
        pts[static_cast<std::size_t>(i)] = {screen[static_cast<std::size_t>(i)][0] / unit,
                                            screen[static_cast<std::size_t>(i)][1] / unit};
    std::sort(pts.begin(), pts.begin() + count);
    std::array<std::array<double, 2>, 2 * kMaxOutline + 1> hull;
    int h = 0;
    auto turn = [](const std::array<double, 2>& o, const std::array<double, 2>& a,
                   const std::array<double, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    for (int i = 0; i < count; ++i) { // lower chain
        while (h >= 2 &&
               turn(hull[static_cast<std::size_t>(h - 2)], hull[static_cast<std::size_t>(h - 1)],
                    pts[static_cast<std::size_t>(i)]) <= 0)
            --h;
        hull[static_cast<std::size_t>(h++)] = pts[static_cast<std::size_t>(i)];
    }
    for (int i = count - 2, lower = h + 1; i >= 0; --i) { // upper chain
        while (h >= lower &&
               turn(hull[static_cast<std::size_t>(h - 2)], hull[static_cast<std::size_t>(h - 1)],
                    pts[static_cast<std::size_t>(i)]) <= 0)
            --h;
        hull[static_cast<std::size_t>(h++)] = pts[static_cast<std::size_t>(i)];
    }
    --h; // the first point closes the chain
    if (h < 3) return Sight::Seen;
    // A pixel may show the box when, for every edge, its corner farthest inside is inside:
    // on each row that bounds the span of such pixels from the left or from the right, at
    // x = p + q * y.
    struct Bound {
        double p, q;
    };
    std::array<Bound, 2 * kMaxOutline> left, right;
    int lefts = 0, rights = 0;
    bool none = false;
    for (int e = 0; e < h; ++e) {
        const auto& p = hull[static_cast<std::size_t>(e)];
        const auto& q = hull[static_cast<std::size_t>(e + 1)];
        // Inside is to the left going round counterclockwise (x right, y down: turn > 0).
        double a = -(q[1] - p[1]), b = q[0] - p[0];
        double c = -(a * p[0] + b * p[1]);
        // At the pixel (x, y): its centre (x + 0.5, y + 0.5), widened by half the pixel (and a
        // little more for rounding): a x + b y + c >= 0.
        c += 0.5 * (a + b) + (0.5 + 1e-3) * (std::fabs(a) + std::fabs(b));
        if (a > 0)
            left[static_cast<std::size_t>(lefts++)] = {-c / a, -b / a};
        else if (a < 0)
            right[static_cast<std::size_t>(rights++)] = {-c / a, -b / a};
        else if (b == 0 && c < 0)
            none = true;
        else if (b != 0) {
            // A level edge bounds the rows instead.
            double row = -c / b;
            if (b > 0)
                y0 = std::max(y0, static_cast<int>(std::floor(row)) << level);
            else
                y1 = std::min(y1, (static_cast<int>(std::ceil(row)) << level) + (1 << level) - 1);
        }
    }
    if (none) return Sight::Seen;
    // The box's nearest depth in a pixel: at most the least of its front faces' largest
    // 1 / depth over the pixel (where it is entered, it is behind every front face).
    std::array<Affine, 3> face;
    int faces = 0;
    std::array<Face, 6> planes;
    if (boxFaces(centre, axis, eye_, planes))
        for (const Face& f : planes) {
            if (!(f.s < -1e-6) || faces == 3) continue;
            Affine r = planeDepth(f.n, f.s);
            r.a *= static_cast<float>(unit);
            r.b *= static_cast<float>(unit);
            face[static_cast<std::size_t>(faces++)] = {
                r.a, r.b, r.c + 0.5f * (r.a + r.b) + 0.5f * (std::fabs(r.a) + std::fabs(r.b))};
        }
    const float slack = 1 + kDepthSlack;
    int looked = 0;
    const auto& texels = levels_[static_cast<std::size_t>(level)];
    const int texelsAcross = levelSize_[static_cast<std::size_t>(level)][0];
    for (int y = y0 >> level; y <= y1 >> level; ++y) {
        // The row's texels the outline may touch: a span, the outline being convex (one texel
        // wider at each end for rounding; more texels only make it likelier to be seen).
        double from = x0 >> level, to = x1 >> level;
        for (int e = 0; e < lefts; ++e)
            from = std::max(from, std::floor(left[static_cast<std::size_t>(e)].p +
                                             left[static_cast<std::size_t>(e)].q * y));
        for (int e = 0; e < rights; ++e)
            to = std::min(to, std::ceil(right[static_cast<std::size_t>(e)].p +
                                        right[static_cast<std::size_t>(e)].q * y));
        if (from > to) continue;
        const float fy = static_cast<float>(y);
        float base[3];
        for (int f = 0; f < faces; ++f)
            base[f] =
                face[static_cast<std::size_t>(f)].b * fy + face[static_cast<std::size_t>(f)].c;
        const float* row =
            texels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(texelsAcross);
        for (int x = static_cast<int>(from); x <= static_cast<int>(to); ++x) {
            const float fx = static_cast<float>(x);
            float nearest = rNearest;
            for (int f = 0; f < faces; ++f)
                nearest = std::min(nearest, face[static_cast<std::size_t>(f)].a * fx + base[f]);
            if (!(row[x] > nearest * slack)) return Sight::Seen;
        }
        looked += static_cast<int>(to - from) + 1;
    }
    if (looked == 0) return Sight::Seen; // (never, with the outline on the screen)
    return Sight::Hidden;
}

OcclusionCuller::Sight OcclusionCuller::sight(const engine::Bounds& worldBox) {
    Vec c{worldBox.center.x, worldBox.center.y, worldBox.center.z};
    std::array<Vec, 3> axis{Vec{worldBox.size.x, 0, 0}, Vec{0, worldBox.size.y, 0},
                            Vec{0, 0, worldBox.size.z}};
    finish();
    return test(c, axis, 0);
}

OcclusionCuller::Sight OcclusionCuller::sightOfBox(const Mat4& model) {
    finish();
    return test(column(model, 3), {column(model, 0), column(model, 1), column(model, 2)}, 0);
}

OcclusionCuller::Sight OcclusionCuller::sight(engine::Vector3 center, float radius) {
    Vec c{center.x, center.y, center.z};
    double d = 2.0 * radius;
    Vec q{viewProj_[3][0], viewProj_[3][1], viewProj_[3][2]};
    double wNearest = dot(q, c) + viewProj_[3][3] - radius * length(q);
    finish();
    return test(c, {Vec{d, 0, 0}, Vec{0, d, 0}, Vec{0, 0, d}}, wNearest);
}

OcclusionCuller::Sight OcclusionCuller::sightOf(int ticket) {
    finish();
    return look(ticket);
}

void OcclusionCuller::sightsOf(const int* tickets, std::size_t count, Sight* out) {
    finish();
    auto lookAt = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            out[i] = look(tickets[i]);
    };
    if (!helper_ || count < kHelpedTests) return lookAt(0, count);
    const std::size_t half = count / 2;
    helper_->split([&] { lookAt(half, count); }, [&] { lookAt(0, half); });
}

OcclusionCuller::Sight OcclusionCuller::look(int ticket) const {
    if (!active_ || ticket < 0 || ticket >= static_cast<int>(candidates_.size()))
        return Sight::Seen;
    const Candidate& c = candidates_[static_cast<std::size_t>(ticket)];
    if (c.shape == engine::PrimitiveType::None) return Sight::Seen; // its bounds are its own
    if (c.outside) return Sight::Outside;
    if (c.covered) return Sight::Hidden;
    // Round shapes by their own outline, not their box's, whose corners stick out past them.
    Mat4 bounds = boundsOf(c.shape, c.model);
    Vec centre = column(bounds, 3);
    std::array<Vec, 3> axis{column(bounds, 0), column(bounds, 1), column(bounds, 2)};
    std::array<Ring, kMaxRings> rings;
    int count = roundOutline(c, rings);
    double wNearest = 0;
    if (c.shape == engine::PrimitiveType::Sphere) {
        // No nearer than its centre less its longest half axis.
        Vec q{viewProj_[3][0], viewProj_[3][1], viewProj_[3][2]};
        double reach = 0.5 * std::max({length(axis[0]), length(axis[1]), length(axis[2])});
        wNearest = dot(q, centre) + viewProj_[3][3] - reach * length(q);
    }
    return test(centre, axis, wNearest, count ? rings.data() : nullptr, count);
}

int OcclusionCuller::roundOutline(const Candidate& c, std::array<Ring, kMaxRings>& out) const {
    using P = engine::PrimitiveType;
    if (c.shape == P::Cylinder) {
        // Its two end circles.
        Vec centre = column(c.model, 3), up = column(c.model, 1);
        Vec u = mul(column(c.model, 0), 0.5), v = mul(column(c.model, 2), 0.5);
        out[0] = {add(centre, up), u, v};
        out[1] = {sub(centre, up), u, v};
        return 2;
    }
    if (c.shape != P::Sphere) return 0;
    // The circle where the eye's lines touch the ball: the cone through an octagon around it
    // holds the ball.
    M3 inv;
    if (!invert(linearPart(c.model), inv)) return 0;
    Circle touch;
    if (!touchingCircle(times(inv, sub(eye_, column(c.model, 3))), 0.5, touch)) return 0;
    auto [middle, u, v] = placed(touch, c.model);
    out[0] = {middle, u, v};
    return 1;
}

Mat4 OcclusionCuller::boundsOf(engine::PrimitiveType shape, const Mat4& model) {
    Mat4 s;
    using P = engine::PrimitiveType;
    switch (shape) {
    case P::Cylinder:
    case P::Capsule:
        s.at(1, 1) = 2;
        break;
    case P::Plane:
        s.at(0, 0) = 10;
        s.at(1, 1) = 0;
        s.at(2, 2) = 10;
        break;
    case P::Quad:
        s.at(2, 2) = 0;
        break;
    default:
        break;
    }
    return model * s;
}

} // namespace frontend
