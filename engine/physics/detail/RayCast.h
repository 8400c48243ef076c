// The first solid hit along a ray, through Bullet's own bounds trees. Bullet's rayTest visits
// every object whose bounds the whole ray crosses and runs its general convex cast on each;
// this walks the same trees nearest first, stops looking past the nearest hit found so far,
// and tests boxes exactly (slab test), handing every other shape to Bullet's single-object
// ray test.
#pragma once

#include <btBulletCollisionCommon.h>

namespace engine::detail {

struct RayHit {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1; // along from → to
    btVector3 normal{0, 0, 0};
    int child = -1; // the compound child hit, where Bullet says
};

/// Which objects a ray may hit (solid groups, layers); true to test it.
class RayFilter {
public:
    virtual ~RayFilter() = default;
    virtual bool accepts(const btBroadphaseProxy& proxy) const = 0;
};

/// Objects the ray starts inside of are not hit.
bool castRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
             const RayFilter& filter, RayHit& hit);

} // namespace engine::detail
