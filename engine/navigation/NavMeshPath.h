// Paths planned over the navigation mesh without an agent: where a bot, a preview or a check
// would walk from one point to another. Game code that walks uses NavMeshAgent.
#pragma once

#include "engine/math/Vector.h"

#include <vector>

namespace engine {

class Runtime;

enum class NavMeshPathStatus {
    PathComplete, // the path ends at the mesh point nearest the target
    PathPartial,  // the target cannot be reached: the path ends as near to it as the mesh goes
    PathInvalid,  // no path: the start or the target is not on a mesh
};

struct NavMeshPath {
    /// The turning points from the start to the end, both included, on the floor the mesh was
    /// built from.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

class NavMesh {
public:
    /// Plans the shortest path from the mesh point nearest `from` to the point of the same mesh
    /// nearest `to` (building meshes still pending first). False, with an invalid path and no
    /// corners, when either point is off the mesh; true for a complete or a partial path.
    static bool calculatePath(Runtime& runtime, Vector3 from, Vector3 to, NavMeshPath& path);
};

} // namespace engine
