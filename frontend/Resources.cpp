/*
 * Makes OpenGL textures and vertex buffers from engine assets when they are first asked for, and
 * returns the kept ones afterwards. Vertex data passes through upload() into meshes_, and levels()
 * keeps pointers to those entries, one for each detail level of a sub-mesh, so they must outlive
 * its tables. Textures and level tables are found by the asset's address, with a weak reference to
 * tell whether it is still the same asset. An asset that cannot be read or drawn gets a
 * substitute, so callers have something to bind. A GL context must be current wherever something
 * is made.
 */
#include "frontend/Resources.h"

#include "engine/log/Log.h"
#include "frontend/TextureGen.h"

#include <algorithm>
#include <cmath>
#include <stb/stb_image.h>
#include <tuple>

namespace frontend {

GLuint Resources::white() {
    if (!white_) {
        const unsigned char px[4] = {255, 255, 255, 255};
        white_ = uploadTexture(px, 1, 1, true, false);
    }
    return white_.get();
}

GLuint Resources::texture(const std::shared_ptr<engine::Texture>& t) {
    if (!t) return white();
    auto it = textures_.find(t.get());
    if (it != textures_.end()) {
        // A new texture can be given the address of one already freed. The weak reference shows
        // that, and the old entry is dropped and made again.
        if (it->second.asset.lock() == t) return it->second.gl.get();
        textures_.erase(it);
    }
    Pixels p;
    if (!t->file.empty()) {
        std::filesystem::path file = root_ / t->file;
        int w = 0, h = 0, channels = 0;
        // The last argument asks for four channels whatever the file holds, which the size of the
        // copy below relies on.
        unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
        if (data) {
            p.width = w;
            p.height = h;
            // The cast comes first so the product is not worked out in int: 32768 x 16384 x 4 is
            // already one more than an int holds.
            p.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
            stbi_image_free(data);
        } else {
            engine::Log::error("texture '" + t->name + "': cannot read " + file.string() + " (" +
                               stbi_failure_reason() + "); drawing a placeholder");
            p = placeholderTexture();
        }
    } else {
        p = generateTexture(t->name, t->width > 0 ? t->width : 256,
                            t->height > 0 ? t->height : 256);
    }
    GlTexture gl = uploadTexture(p.rgba.data(), p.width, p.height);
    GLuint name = gl.get();
    // A placeholder is kept like any other, so an unreadable file is tried and reported once for
    // each texture and not at every draw.
    textures_.emplace(t.get(), TextureEntry{t, std::move(gl)});
    return name;
}

namespace {

bool round(engine::PrimitiveType p) {
    return p == engine::PrimitiveType::Sphere || p == engine::PrimitiveType::Capsule ||
           p == engine::PrimitiveType::Cylinder;
}

/// Whether the mesh has levels of detail: it is round, or has a round part.
bool round(const engine::Mesh* m) {
    if (!m) return false;
    // With parts present, the mesh's own primitive is not looked at.
    if (m->parts.empty()) return round(m->primitive);
    return std::any_of(m->parts.begin(), m->parts.end(),
                       [](const engine::MeshPart& p) { return round(p.primitive); });
}

} // namespace

engine::MeshData Resources::meshData(const engine::Mesh* m, int detail) {
    engine::MeshData d;
    // The clamp keeps the index inside kSegments; a mesh with nothing round has level 0 only.
    detail = round(m) ? std::clamp(detail, 0, kDetailLevels - 1) : 0;
    if (m) d = engine::meshData(*m, kSegments[detail]);
    if (d.positions.empty() || d.indices.empty()) {
        // Only primitives are drawn from data today; a mesh file or an empty mesh shows as a
        // box so the object is still seen where it stands.
        std::string what = m ? "mesh '" + m->name + "'" : "a renderer without a mesh";
        engine::Log::error(what + (m && !m->file.empty() ? " (" + m->file + ")" : "") +
                           ": no vertices to draw; drawing a box in its place");
        d = engine::primitiveMeshData(engine::PrimitiveType::Box);
    }
    return d;
}

GpuMesh& Resources::mesh(const engine::Mesh* m, int detail, std::size_t subMesh) {
    // Done before the key is built, so all levels of a flat-sided mesh lead to one key and one
    // upload.
    detail = round(m) ? std::clamp(detail, 0, kDetailLevels - 1) : 0;
    const std::size_t subMeshes = m ? m->subMeshCount() : 1;
    subMesh = std::min(subMesh, subMeshes - 1);
    std::string key = m ? m->name + "|" + std::to_string(static_cast<int>(m->primitive)) + "|" +
                              std::to_string(detail)
                        : "";
    if (subMeshes > 1) key += "|" + std::to_string(subMesh);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    engine::MeshData d = meshData(m, detail);
    // The count is asked of the data and not of the mesh, because meshData() may have put a box in
    // the mesh's place.
    if (d.subMeshCount() > 1) d = d.subMesh(subMesh);
    return meshes_.emplace(key, upload(d)).first->second;
}

const Resources::Levels& Resources::levels(const std::shared_ptr<engine::Mesh>& m,
                                           std::size_t subMesh) {
    auto pick = [subMesh](const LevelsEntry& e) -> const Levels& {
        return e.subMeshes[std::min(subMesh, e.subMeshes.size() - 1)];
    };
    auto it = levels_.find(m.get());
    if (it != levels_.end()) {
        const std::weak_ptr<engine::Mesh>& held = it->second.asset;
        // Neither owner coming before the other means both belong to the same asset, found without
        // taking a lock. An empty reference always counts as expired, so a null mesh is let
        // through separately or its table would be rebuilt at each call.
        if (!held.owner_before(m) && !m.owner_before(held) && (!m || !held.expired()))
            return pick(it->second);
        levels_.erase(it);
    }
    LevelsEntry e{m, std::vector<Levels>(m ? m->subMeshCount() : 1)};
    // Every level is filled, so a caller can index without a test; where mesh() clamps the detail,
    // the pointers are equal.
    for (std::size_t sub = 0; sub < e.subMeshes.size(); ++sub)
        for (int i = 0; i < kDetailLevels; ++i)
            e.subMeshes[sub][static_cast<std::size_t>(i)] = &mesh(m.get(), i, sub);
    return pick(levels_.insert_or_assign(m.get(), std::move(e)).first->second);
}

const Resources::Levels& Resources::dividedBox(const std::array<std::vector<float>, 3>& lines) {
    auto it = dividedBoxes_.find(lines);
    if (it == dividedBoxes_.end()) {
        it = dividedBoxes_.emplace(lines, DividedBox{upload(engine::boxMeshData(lines)), {}}).first;
        // Filled only after the entry is in the map: pointers taken earlier would lead to the
        // temporary that was moved from.
        it->second.levels.fill(&it->second.mesh);
    }
    return it->second.levels;
}

// Empties the whole cache once it is over the limit: with `most` at 100, 100 boxes stay and 101
// all go. Levels returned by dividedBox() are gone after that, so call it when none are in use.
void Resources::trimDividedBoxes(std::size_t most) {
    if (dividedBoxes_.size() > most) dividedBoxes_.clear();
}

// A fan round a middle vertex, with z falling from 1 there to 0 on the unit circle. The modulo
// closes it: with 4 segments the last triangle is 0, 4, 1.
GpuMesh& Resources::ballFan(int segments) {
    std::string name = "ball|" + std::to_string(segments);
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    engine::MeshData d;
    d.positions.push_back({0, 0, 1});
    for (int k = 0; k < segments; ++k) {
        float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(segments);
        d.positions.push_back({std::cos(a), std::sin(a), 0});
    }
    d.normals.assign(d.positions.size(), engine::Vector3{0, 0, 1});
    for (int k = 0; k < segments; ++k)
        d.indices.insert(d.indices.end(), {0u, static_cast<std::uint32_t>(1 + k),
                                           static_cast<std::uint32_t>(1 + (k + 1) % segments)});
    return meshes_.emplace(name, upload(d)).first->second;
}

// The positions are parameters rather than places: x is the fraction of the way along or round, y
// the end of the side, and z the kind of vertex, 0 for the side, 1 for the disc's middle and 2 for
// its rim.
GpuMesh& Resources::cylinderInView(int segments, bool withEnd) {
    std::string name = "cylinder in view|" + std::to_string(segments) + (withEnd ? "|end" : "");
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    engine::MeshData d;
    auto at = [&d] { return static_cast<std::uint32_t>(d.positions.size()); };
    // The side: strips between the two ends' near arcs, half as many as the disc's segments
    // (the near arc is at most half of the way round), two at least.
    const std::uint32_t strips = static_cast<std::uint32_t>(std::max(2, segments / 2));
    for (std::uint32_t k = 0; k <= strips; ++k)
        for (float y : {-1.0f, 1.0f})
            d.positions.push_back({static_cast<float>(k) / static_cast<float>(strips), y, 0});
    // Each step along the side adds a pair of vertices, so strip 0 is the triangles 0, 1, 3 and 0,
    // 3, 2.
    for (std::uint32_t k = 0; k < strips; ++k)
        d.indices.insert(d.indices.end(),
                         {2 * k, 2 * k + 1, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 2});
    // The disc of the end in view, fanned from its middle.
    if (withEnd) {
        // Read before the middle is added, so it is that vertex's index. With 12 segments the hub
        // is 14, the rim 15 to 26, and the last triangle 14, 26, 15.
        const std::uint32_t hub = at(), n = static_cast<std::uint32_t>(segments);
        d.positions.push_back({0, 0, 1});
        for (std::uint32_t k = 0; k < n; ++k)
            d.positions.push_back({static_cast<float>(k) / static_cast<float>(n), 0, 2});
        for (std::uint32_t k = 0; k < n; ++k)
            d.indices.insert(d.indices.end(), {hub, hub + 1 + k, hub + 1 + (k + 1) % n});
    }
    d.normals.assign(d.positions.size(), engine::Vector3{0, 0, 1});
    return meshes_.emplace(name, upload(d)).first->second;
}

// Packs eight floats for each vertex: position, normal, uv. Normals or uvs that run short are
// filled in, so data without them, such as the fans above, still fits the one layout.
GpuMesh Resources::upload(const engine::MeshData& d) {
    GpuMesh g;
    g.vao = makeVertexArray();
    g.vertices = makeBuffer();
    g.indices = makeBuffer();
    std::vector<float> interleaved;
    interleaved.reserve(d.positions.size() * 8);
    for (std::size_t i = 0; i < d.positions.size(); ++i) {
        engine::Vector3 p = d.positions[i];
        engine::Vector3 n = i < d.normals.size() ? d.normals[i] : engine::Vector3{0, 1, 0};
        engine::Vector2 uv = i < d.uvs.size() ? d.uvs[i] : engine::Vector2{};
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be bound already, and it is unbound at the
    // end so that later index buffers do not replace this one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), GL_STATIC_DRAW);
    // 32 bytes from vertex to vertex, with the normal at byte 12 and the uv at byte 24; this must
    // match the order packed above.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(d.indices.size());
    g.triangles = d.triangleCount();
    std::tie(g.boundsMin, g.boundsMax) = d.bounds();
    return g;
}

} // namespace frontend
