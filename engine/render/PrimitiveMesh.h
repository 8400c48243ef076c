// Geometry of the primitive meshes and of meshes composed of them, generated on demand for
// whoever draws them: positions, normals, texture coordinates and triangles, in sub-meshes. Sizes
// are the usual ones: a box of side 1, a sphere of diameter 1, a capsule and a cylinder of height
// 2 and diameter 1 along y, a plane of 10 by 10 on x and z facing +y, a quad of 1 by 1 on x and y
// facing -z; all centred on the origin. Triangles wind clockwise seen from the side their normals
// face.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// A run of a mesh's triangles drawn with one material: `indexCount` indices from `firstIndex`.
struct SubMesh {
    std::uint32_t firstIndex = 0, indexCount = 0;
};

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices; // three per triangle
    /// The sub-meshes in order; none listed: all the triangles are the one sub-mesh.
    std::vector<SubMesh> subMeshes;

    std::size_t triangleCount() const { return indices.size() / 3; }
    std::size_t subMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    /// The smallest box around every position: {min, max}.
    std::pair<Vector3, Vector3> bounds() const;
    /// Sub-mesh `index` alone, with only the vertices its triangles use; past the last one, an
    /// empty mesh.
    MeshData subMesh(std::size_t index) const;
};

/// The primitive's geometry; round ones use `segments` around (at least 3). PrimitiveType::None
/// gives an empty mesh.
MeshData primitiveMeshData(PrimitiveType type, int segments = 24);
/// The box of side 1 with each face divided into cells: `cellsX` along x, and so on (at least
/// one each; one of each is the primitive box). For drawing big boxes, whose lighting needs
/// vertices across their faces.
MeshData boxMeshData(int cellsX, int cellsY, int cellsZ);
/// The same with cells of any size: for each axis, the positions from -0.5 to 0.5 where its
/// faces are cut across it (the box's own ends are always among them).
MeshData boxMeshData(const std::array<std::vector<float>, 3>& lines);
/// The mesh's geometry: its parts placed in its space, one sub-mesh each, or its primitive.
/// A mesh of a file is not read here: it gives an empty mesh.
MeshData meshData(const Mesh& mesh, int segments = 24);

} // namespace engine
