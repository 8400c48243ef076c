// What the GPU holds for the scene's assets: a texture for every engine texture (read from its
// file, or drawn by a generator when it has none) and vertex buffers for every mesh. Assets
// that cannot be had (a file that cannot be read, a mesh with no vertices) get one clear
// message each and a stand-in, so the game goes on: the magenta checker, or a box.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/render/PrimitiveMesh.h"
#include "frontend/Gl.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace frontend {

struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei indexCount = 0;
    std::size_t triangles = 0;
    engine::Vector3 boundsMin, boundsMax; // around every vertex, in the mesh's own space
};

class Resources {
public:
    /// Texture and mesh files are read relative to `contentRoot` (the project file's folder).
    explicit Resources(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

    /// The texture for `t`; null gives a 1x1 white texture.
    GLuint texture(const std::shared_ptr<engine::Texture>& t);
    GLuint white();
    /// How many levels of detail a mesh has: round primitives (sphere, capsule, cylinder) are
    /// also made with fewer segments, for when they are small on the screen.
    static constexpr int kDetailLevels = 3;
    /// The segments around a round primitive at each level (0 is the finest).
    static constexpr int kSegments[kDetailLevels] = {16, 10, 6};
    /// The buffers of one sub-mesh of the mesh at a level of detail (0 the finest; a mesh with
    /// one level gives the same buffers for all), made on first use; each sub-mesh has buffers
    /// of its own, so runs of it batch as a primitive's do. The instance attributes are the
    /// caller's. A sub-mesh past the mesh's last gives its last.
    GpuMesh& mesh(const engine::Mesh* m, int detail = 0, std::size_t subMesh = 0);
    /// A sub-mesh's buffers at every level of detail, kept by the asset itself: what a renderer
    /// asks for every frame, so it costs a lookup by address, not one by name.
    using Levels = std::array<GpuMesh*, kDetailLevels>;
    const Levels& levels(const std::shared_ptr<engine::Mesh>& m, std::size_t subMesh = 0);
    /// A box divided into cells on its faces, cut across each axis at `lines` (see
    /// engine::boxMeshData), the same at every level.
    const Levels& dividedBox(const std::array<std::vector<float>, 3>& lines);
    /// Frees every divided box once there are more than `most` (lamps that move ask for new
    /// ones); what is drawn next asks again for those it needs. Not while any are in use.
    void trimDividedBoxes(std::size_t most);
    /// A ball's fan of `segments` triangles: a hub at (0, 0, 1) and a rim of points on the unit
    /// circle at z = 0, which the lit shader's ball variant places over a sphere's outline as
    /// the eye sees it (LitProgram.h).
    GpuMesh& ballFan(int segments);
    /// What the eye sees of a cylinder: strips of points (k / n, y, 0) between the ends' near
    /// arcs (at y -1 and 1; half as many strips as `segments`, two at least) and, with
    /// `withEnd`, a disc of `segments` points (k / segments, 0, 2) round its middle (0, 0, 1),
    /// which the lit shader's cylinder variant places on the cylinder (LitProgram.h).
    GpuMesh& cylinderInView(int segments, bool withEnd);
    /// Geometry for a mesh, every sub-mesh, as mesh() uploads it (exposed for the stand-in
    /// rules' tests).
    engine::MeshData meshData(const engine::Mesh* m, int detail = 0);

private:
    GpuMesh upload(const engine::MeshData& data);

    std::filesystem::path root_;
    struct TextureEntry {
        std::weak_ptr<engine::Texture> asset; // a freed asset's address may come back
        GlTexture gl;
    };
    std::map<const engine::Texture*, TextureEntry> textures_;
    std::map<std::string, GpuMesh> meshes_;
    struct LevelsEntry {
        std::weak_ptr<engine::Mesh> asset; // a freed asset's address may come back
        std::vector<Levels> subMeshes;     // one or more
    };
    std::unordered_map<const engine::Mesh*, LevelsEntry> levels_;
    struct DividedBox {
        GpuMesh mesh;
        Levels levels; // the mesh at every level
    };
    std::map<std::array<std::vector<float>, 3>, DividedBox> dividedBoxes_;
    GlTexture white_;
};

} // namespace frontend
