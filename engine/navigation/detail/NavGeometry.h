// The input of a navigation mesh build: world-space triangles of a surface's static colliders,
// each marked walkable (Recast decides by slope) or obstacle only. Internal to engine/navigation.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class NavMeshSurface;
}

namespace engine::detail {

struct NavInput {
    std::vector<float> vertices;         // x, y, z per vertex
    std::vector<int> triangles;          // three vertex indices per triangle
    std::vector<unsigned char> walkable; // one per triangle: 1 may be floor, 0 never is
};

/// The surface's geometry, in a stable order (objects by creation, colliders as listed).
NavInput gatherGeometry(const NavMeshSurface& surface);

/// A hash of the input and the surface's build settings: equal hashes, equal meshes.
std::uint64_t hashInput(const NavInput& input, const NavMeshSurface& surface);

} // namespace engine::detail
