/*
 * Answers a path query in one call, without an agent: it snaps both points to the same mesh, has
 * Detour find a chain of polygons between them, then reduces that chain to corner points. The
 * result is reset first, so an early return leaves it empty and invalid.
 */
#include "engine/navigation/NavMeshPath.h"

#include "engine/navigation/NavigationWorld.h"
#include "engine/navigation/detail/NavMeshBuild.h"

#include <DetourNavMeshQuery.h>

namespace engine {

bool NavMesh::calculatePath(Runtime& runtime, Vector3 from, Vector3 to, NavMeshPath& path) {
    path.corners.clear();
    path.status = NavMeshPathStatus::PathInvalid;
    NavigationWorld* world = NavigationWorld::of(runtime);
    if (!world) return false;
    std::uint32_t startPoly = 0, endPoly = 0;
    Vector3 start, end;
    auto mesh = world->meshAt(from, startPoly, start);
    if (!mesh || !mesh->nearest(to, endPoly, end)) return false;

    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    const float a[3] = {start.x, start.y, start.z};
    // Not const, unlike the start: a partial path overwrites it with the point where the path
    // really ends.
    float b[3] = {end.x, end.y, end.z};
    mesh->query->findPath(startPoly, endPoly, a, b, mesh->filter.get(), polys, &count, kMaxPolys);
    if (count == 0) return false;
    // Detour ends the chain at the polygon it got nearest to the target. A chain cut off at
    // kMaxPolys also misses endPoly and so counts as partial.
    bool complete = polys[count - 1] == endPoly;
    // An unreachable target: the path leads to the nearest point of the last polygon reached.
    if (!complete) mesh->query->closestPointOnPoly(polys[count - 1], b, b, nullptr);

    constexpr int kMaxCorners = 256;
    float corners[kMaxCorners * 3];
    int n = 0;
    mesh->query->findStraightPath(a, b, polys, count, corners, nullptr, nullptr, &n, kMaxCorners);
    // Detour's heights sit about one cell above the floor the mesh was built from.
    float lift = mesh->settings.cellHeight;
    for (int i = 0; i < n; ++i)
        path.corners.push_back({corners[3 * i], corners[3 * i + 1] - lift, corners[3 * i + 2]});
    path.status = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

} // namespace engine
