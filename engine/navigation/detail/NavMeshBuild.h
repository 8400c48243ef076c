// Recast and Detour behind one door: building mesh data from triangles, and the mesh a built
// (or cached) data block becomes. Internal to engine/navigation.
#pragma once

#include "engine/math/Vector.h"
#include "engine/navigation/detail/NavGeometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine::detail {

struct BuildSettings {
    float agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize, cellHeight;
};

/// Detour's mesh data for one tile covering the whole input; empty when nothing is walkable.
/// `error` says why a build failed (bad settings, too large a level).
std::vector<unsigned char> buildMeshData(const NavInput& input, const BuildSettings& settings,
                                         int& polygons, std::string& error);

/// A mesh ready for queries. The data block is shared with the cache and outlives the mesh.
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    /// False when Detour refuses the data.
    bool init(std::shared_ptr<const std::vector<unsigned char>> data, const BuildSettings& s);
    /// The walkable point nearest `p` within reach of an agent standing there (two radii and a
    /// cell sideways, the agent's height up or down), and its polygon; false when there is none.
    bool nearest(Vector3 p, std::uint32_t& poly, Vector3& found) const;

    std::shared_ptr<const std::vector<unsigned char>> data;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    BuildSettings settings{};
    int polygons = 0;
    /// Its surface was rebuilt or went: agents on it find their place again.
    bool stale = false;
};

} // namespace engine::detail
