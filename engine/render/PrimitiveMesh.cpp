#include "engine/render/PrimitiveMesh.h"

#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Builder {
    MeshData m;
    std::uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.uvs.push_back(uv);
        return static_cast<std::uint32_t>(m.positions.size() - 1);
    }
    /// A quad a-b-c-d given clockwise as seen from the side its normal faces.
    /// Where two corners meet (a ring of radius 0 at a pole) the quad is one triangle: a
    /// triangle of no area still costs the rasteriser its setup.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
        if (pa == pb || pb == pc || pc == pa) return;
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    /// A flat rectangle: centre, the two half-extent axes (right and up as seen from the front).
    void face(Vector3 centre, Vector3 right, Vector3 up, Vector3 normal) {
        auto a = vertex(centre - right - up, normal, {0, 0});
        auto b = vertex(centre - right + up, normal, {0, 1});
        auto c = vertex(centre + right + up, normal, {1, 1});
        auto d = vertex(centre + right - up, normal, {1, 0});
        quad(a, b, c, d);
    }
    /// The same rectangle cut at the given lines, each a sorted list from -1 to 1 (both ends
    /// included) along right and along up.
    void grid(Vector3 centre, Vector3 right, Vector3 up, Vector3 normal,
              const std::vector<float>& across, const std::vector<float>& down) {
        if (across.size() <= 2 && down.size() <= 2) return face(centre, right, up, normal);
        auto first = static_cast<std::uint32_t>(m.positions.size());
        for (float a : across)
            for (float d : down)
                vertex(centre + right * a + up * d, normal, {(a + 1) / 2, (d + 1) / 2});
        const auto column = static_cast<std::uint32_t>(down.size());
        for (std::uint32_t i = 0; i + 1 < across.size(); ++i)
            for (std::uint32_t j = 0; j + 1 < column; ++j) {
                std::uint32_t a = first + i * column + j;
                quad(a, a + 1, a + column + 1, a + column);
            }
    }
};

/// Rings around y, from the bottom up: each ring is (height, radius, normal's y share), with
/// a seam vertex repeated so texture coordinates wrap.
void lathe(Builder& b, const std::vector<Vector3>& rings, int segments) {
    auto first = static_cast<std::uint32_t>(b.m.positions.size());
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r < rings.size(); ++r) {
        float y = rings[r].x, radius = rings[r].y, ny = rings[r].z;
        float nr = std::sqrt(std::max(0.0f, 1 - ny * ny));
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            Vector3 dir{std::sin(a), 0, std::cos(a)};
            b.vertex({dir.x * radius, y, dir.z * radius}, Vector3{dir.x * nr, ny, dir.z * nr},
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings.size() - 1)});
        }
    }
    for (std::uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // The angle grows to the left as seen from outside, so lo + 1 is left of lo.
            std::uint32_t lo = first + r * columns + s, hi = lo + columns;
            b.quad(lo, lo + 1, hi + 1, hi);
        }
}

/// A flat disc at height y facing up (+1) or down (-1).
void cap(Builder& b, float y, float radius, float facing, int segments) {
    auto centre = b.vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    auto first = static_cast<std::uint32_t>(b.m.positions.size());
    for (int s = 0; s < segments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        b.vertex({std::sin(a) * radius, y, std::cos(a) * radius}, {0, facing, 0},
                 {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        std::uint32_t a = first + s, c = first + (s + 1) % static_cast<std::uint32_t>(segments);
        if (facing > 0)
            b.m.indices.insert(b.m.indices.end(), {centre, a, c});
        else
            b.m.indices.insert(b.m.indices.end(), {centre, c, a});
    }
}

/// Rings of a half sphere of `radius` centred at height `y`, from its pole (up: top) to its
/// equator, or from the equator to the pole.
std::vector<Vector3> hemisphere(float y, float radius, bool top, int steps) {
    std::vector<Vector3> rings;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps); // 0..1 from the bottom
        float a = top ? t * kPi / 2 : -kPi / 2 + t * kPi / 2;
        // The pole is a point, exactly: its ring's quads are single triangles.
        bool pole = top ? i == steps : i == 0;
        rings.push_back({y + std::sin(a) * radius, pole ? 0.0f : std::cos(a) * radius,
                         pole ? (top ? 1.0f : -1.0f) : std::sin(a)});
    }
    return rings;
}

} // namespace

std::pair<Vector3, Vector3> MeshData::bounds() const {
    if (positions.empty()) return {};
    Vector3 lo = positions.front(), hi = lo;
    for (Vector3 p : positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {lo, hi};
}

MeshData boxMeshData(int cellsX, int cellsY, int cellsZ) {
    std::array<std::vector<float>, 3> lines;
    const int cells[3] = {cellsX, cellsY, cellsZ};
    for (std::size_t k = 0; k < 3; ++k) {
        const int n = std::max(cells[k], 1);
        for (int i = 0; i <= n; ++i)
            lines[k].push_back(static_cast<float>(i) / static_cast<float>(n) - 0.5f);
    }
    return boxMeshData(lines);
}

MeshData boxMeshData(const std::array<std::vector<float>, 3>& lines) {
    // Each face takes its two axes' lines, from -1 to 1 along its own right and up; where one
    // of them runs against the box's axis, the same lines mirrored, so that the faces meeting
    // at an edge cut it at the same points.
    auto along = [&lines](std::size_t axis, bool mirrored) {
        std::vector<float> out;
        for (float x : lines[axis])
            out.push_back(std::clamp(mirrored ? -2 * x : 2 * x, -1.0f, 1.0f));
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        if (out.empty() || out.front() > -1) out.insert(out.begin(), -1);
        if (out.back() < 1) out.push_back(1);
        return out;
    };
    const auto x = along(0, false), mx = along(0, true), y = along(1, false), z = along(2, false),
               mz = along(2, true);
    const float h = 0.5f;
    Builder b;
    b.grid({0, 0, -h}, {h, 0, 0}, {0, h, 0}, {0, 0, -1}, x, y);   // front, seen from -z
    b.grid({0, 0, h}, {-h, 0, 0}, {0, h, 0}, {0, 0, 1}, mx, y);   // back
    b.grid({h, 0, 0}, {0, 0, h}, {0, h, 0}, {1, 0, 0}, z, y);     // right
    b.grid({-h, 0, 0}, {0, 0, -h}, {0, h, 0}, {-1, 0, 0}, mz, y); // left
    b.grid({0, h, 0}, {h, 0, 0}, {0, 0, h}, {0, 1, 0}, x, z);     // top
    b.grid({0, -h, 0}, {h, 0, 0}, {0, 0, -h}, {0, -1, 0}, x, mz); // bottom
    return b.m;
}

MeshData MeshData::subMesh(std::size_t index) const {
    MeshData out;
    if (index >= subMeshCount()) return out;
    SubMesh range = subMeshes.empty() ? SubMesh{0, static_cast<std::uint32_t>(indices.size())}
                                      : subMeshes[index];
    std::size_t end =
        std::min<std::size_t>(indices.size(), std::size_t{range.firstIndex} + range.indexCount);
    std::vector<std::uint32_t> renumbered(positions.size(), UINT32_MAX);
    for (std::size_t i = range.firstIndex; i < end; ++i) {
        std::uint32_t v = indices[i];
        if (v >= positions.size()) continue;
        if (renumbered[v] == UINT32_MAX) {
            renumbered[v] = static_cast<std::uint32_t>(out.positions.size());
            out.positions.push_back(positions[v]);
            if (v < normals.size()) out.normals.push_back(normals[v]);
            if (v < uvs.size()) out.uvs.push_back(uvs[v]);
        }
        out.indices.push_back(renumbered[v]);
    }
    return out;
}

MeshData meshData(const Mesh& mesh, int segments) {
    if (mesh.parts.empty()) return primitiveMeshData(mesh.primitive, segments);
    MeshData out;
    for (const MeshPart& part : mesh.parts) {
        MeshData piece = primitiveMeshData(part.primitive, segments);
        Quaternion turn = Quaternion::euler(part.rotation);
        Vector3 s = part.scale;
        // Normals go through the inverse of the scale; a mirroring scale turns the winding.
        auto safe = [](float v) { return std::fabs(v) < 1e-6f ? (v < 0 ? -1e-6f : 1e-6f) : v; };
        Vector3 inverse{1 / safe(s.x), 1 / safe(s.y), 1 / safe(s.z)};
        bool mirrored = s.x * s.y * s.z < 0;
        auto first = static_cast<std::uint32_t>(out.positions.size());
        for (std::size_t i = 0; i < piece.positions.size(); ++i) {
            Vector3 p = piece.positions[i];
            out.positions.push_back(part.position +
                                    turn * Vector3{p.x * s.x, p.y * s.y, p.z * s.z});
            Vector3 n = piece.normals[i];
            out.normals.push_back(
                (turn * Vector3{n.x * inverse.x, n.y * inverse.y, n.z * inverse.z}).normalized());
            out.uvs.push_back(piece.uvs[i]);
        }
        SubMesh range{static_cast<std::uint32_t>(out.indices.size()),
                      static_cast<std::uint32_t>(piece.indices.size())};
        for (std::size_t t = 0; t + 2 < piece.indices.size(); t += 3) {
            std::uint32_t a = piece.indices[t], b = piece.indices[t + 1], c = piece.indices[t + 2];
            if (mirrored) std::swap(b, c);
            out.indices.insert(out.indices.end(), {first + a, first + b, first + c});
        }
        out.subMeshes.push_back(range);
    }
    return out;
}

MeshData primitiveMeshData(PrimitiveType type, int segments) {
    segments = std::max(segments, 3);
    const int steps = std::max(segments / 4, 2);
    Builder b;
    switch (type) {
    case PrimitiveType::None:
        break;
    case PrimitiveType::Box:
        return boxMeshData(1, 1, 1);
    case PrimitiveType::Sphere: {
        auto rings = hemisphere(0, 0.5f, false, steps);
        auto upper = hemisphere(0, 0.5f, true, steps);
        rings.insert(rings.end(), upper.begin() + 1, upper.end());
        lathe(b, rings, segments);
        break;
    }
    case PrimitiveType::Capsule: {
        auto rings = hemisphere(-0.5f, 0.5f, false, steps);
        auto upper = hemisphere(0.5f, 0.5f, true, steps);
        rings.insert(rings.end(), upper.begin(), upper.end());
        lathe(b, rings, segments);
        break;
    }
    case PrimitiveType::Cylinder:
        lathe(b, {{-1, 0.5f, 0}, {1, 0.5f, 0}}, segments);
        cap(b, 1, 0.5f, 1, segments);
        cap(b, -1, 0.5f, -1, segments);
        break;
    case PrimitiveType::Plane: {
        // 10 by 10 cells, so lighting and texture tiling have vertices to work with.
        const int n = 10;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.vertex({static_cast<float>(x) - 5, 0, static_cast<float>(z) - 5}, {0, 1, 0},
                         {static_cast<float>(x) / n, static_cast<float>(z) / n});
        for (std::uint32_t z = 0; z < n; ++z)
            for (std::uint32_t x = 0; x < n; ++x) {
                std::uint32_t a = z * (n + 1) + x;
                b.quad(a, a + n + 1, a + n + 2, a + 1);
            }
        break;
    }
    case PrimitiveType::Quad:
        b.face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
        break;
    }
    return b.m;
}

} // namespace engine
