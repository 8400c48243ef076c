// Geometry of the primitive meshes, generated on demand for whoever draws them: positions,
// normals, texture coordinates and triangles. Sizes are the usual ones: a box of side 1, a
// sphere of diameter 1, a capsule and a cylinder of height 2 and diameter 1 along y, a plane of
// 10 by 10 on x and z facing +y, a quad of 1 by 1 on x and y facing -z; all centred on the
// origin. Triangles wind clockwise seen from the side their normals face.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices; // three per triangle

    std::size_t triangleCount() const { return indices.size() / 3; }
    /// The smallest box around every position: {min, max}.
    std::pair<Vector3, Vector3> bounds() const;
};

/// The primitive's geometry; round ones use `segments` around (at least 3). PrimitiveType::None
/// gives an empty mesh.
MeshData primitiveMeshData(PrimitiveType type, int segments = 24);
/// The box of side 1 with each face divided into cells: `cellsX` along x, and so on (at least
/// one each; one of each is the primitive box). For drawing big boxes, whose lighting needs
/// vertices across their faces.
MeshData boxMeshData(int cellsX, int cellsY, int cellsZ);

} // namespace engine
