/*
 * Finds the nearest accepted object along a segment by walking the broadphase's two bounds trees
 * with one shared best hit. Distances are fractions of the segment, 0 at its start and 1 at its
 * end, so results from bounds, boxes and Bullet's own test compare directly. Each hit lowers the
 * best fraction, which prunes the remaining nodes and limits later shape tests. The second tree
 * starts with the limit left by the first.
 */
#include "engine/physics/detail/RayCast.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::detail {

namespace {

struct Ray {
    btVector3 from, delta, inverse;
};

// With a zero component the slab distances become huge: a start between the planes gives about
// -1e20 and +1e20 and limits nothing, while a start outside gives two huge values of one sign and
// misses.
btVector3 safeInverse(const btVector3& d) {
    // A tiny stand-in for a zero component keeps every product finite (no 0 × inf).
    auto inv = [](btScalar v) {
        if (std::fabs(v) < btScalar(1e-20)) v = v < 0 ? btScalar(-1e-20) : btScalar(1e-20);
        return btScalar(1) / v;
    };
    return {inv(d.x()), inv(d.y()), inv(d.z())};
}

/// Entry fraction of the ray into an axis-aligned box, if it enters before `limit`.
bool enters(const Ray& r, const btVector3& lo, const btVector3& hi, btScalar limit,
            btScalar& entry) {
    // Starting at 0 means a ray that begins inside the bounds enters at once. For x bounds 2 to 4,
    // a start at 0 and a delta of 10, the entry is 0.2 and the exit 0.4.
    btScalar t0 = 0, t1 = limit;
    for (int a = 0; a < 3; ++a) {
        btScalar n = (lo[a] - r.from[a]) * r.inverse[a];
        btScalar f = (hi[a] - r.from[a]) * r.inverse[a];
        if (n > f) std::swap(n, f);
        t0 = std::max(t0, n);
        t1 = std::min(t1, f);
        if (t0 > t1) return false;
    }
    entry = t0;
    return true;
}

/// A box shape, exactly, in its own frame. Starting inside is no hit.
bool hitBox(const Ray& world, const btBoxShape& box, const btTransform& place, btScalar limit,
            RayHit& hit) {
    btVector3 half = box.getHalfExtentsWithMargin();
    btTransform inv = place.inverse();
    Ray r;
    r.from = inv * world.from;
    // Only the rotation applies to a direction. The delta keeps its length, so the fraction found
    // here holds in world space too.
    r.delta = inv.getBasis() * world.delta;
    r.inverse = safeInverse(r.delta);
    // Unlike in enters(), the entry may go negative, which is how a start inside the box, or a box
    // behind the ray, is told apart and refused below.
    btScalar t0 = -BT_LARGE_FLOAT, t1 = BT_LARGE_FLOAT;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        btScalar n = (-half[a] - r.from[a]) * r.inverse[a];
        btScalar f = (half[a] - r.from[a]) * r.inverse[a];
        if (n > f) std::swap(n, f);
        if (n > t0) {
            t0 = n;
            // The slab entered last decides the face that is hit. With half extent 1, a start at x
            // = -5 and a delta of 10 along x, the entry is 0.4 through the -X face.
            axis = a;
        }
        t1 = std::min(t1, f);
    }
    if (t0 > t1 || t0 < 0 || t0 > limit || axis < 0) return false;
    btVector3 local(0, 0, 0);
    // Moving towards plus, the ray comes in through the low face, whose outward normal points to
    // minus.
    local[axis] = r.delta[axis] > 0 ? btScalar(-1) : btScalar(1);
    hit.fraction = t0;
    hit.normal = place.getBasis() * local;
    hit.child = -1;
    return true;
}

/// Any other shape: Bullet's own test, told to accept only hits nearer than the best so far.
struct Nearer final : btCollisionWorld::ClosestRayResultCallback {
    Nearer(const btVector3& from, const btVector3& to, btScalar limit)
        : ClosestRayResultCallback(from, to) {
        // Bullet skips anything beyond this fraction, so an earlier hit on another object saves
        // work here.
        m_closestHitFraction = limit;
    }
    int child = -1;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // Overwritten by each closer hit, so the last value belongs to the nearest one. For a
        // plain triangle mesh it is a triangle index.
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

bool hitOther(const Ray& r, const btCollisionObject& co, btScalar limit, RayHit& hit) {
    btVector3 to = r.from + r.delta;
    Nearer test(r.from, to, limit);
    btTransform from(btQuaternion::getIdentity(), r.from), end(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(from, end, const_cast<btCollisionObject*>(&co),
                                    co.getCollisionShape(), co.getWorldTransform(), test);
    // A hit exactly at the limit does not count, so a tie keeps the earlier object.
    if (!test.hasHit() || test.m_closestHitFraction >= limit) return false;
    hit.fraction = test.m_closestHitFraction;
    hit.normal = test.m_hitNormalWorld;
    hit.child = test.child;
    return true;
}

void walk(const btDbvtNode* root, const Ray& r, const RayFilter& filter, RayHit& best) {
    if (!root) return;
    struct Pending {
        const btDbvtNode* node;
        btScalar entry;
    };
    // Kept between rays; a tree built one insertion at a time can be deep.
    thread_local std::vector<Pending> stack;
    // The stack is shared by every walk on this thread, so a filter's accepts() must not cast a
    // ray itself.
    stack.clear();
    btScalar entry;
    if (!enters(r, root->volume.Mins(), root->volume.Maxs(), best.fraction, entry)) return;
    stack.push_back({root, entry});
    while (!stack.empty()) {
        Pending p = stack.back();
        stack.pop_back();
        if (p.entry > best.fraction) continue; // something nearer was hit meanwhile
        const btDbvtNode* n = p.node;
        if (n->isinternal()) {
            Pending kids[2];
            int k = 0;
            for (const btDbvtNode* c : n->childs)
                if (enters(r, c->volume.Mins(), c->volume.Maxs(), best.fraction, entry))
                    kids[k++] = {c, entry};
            // Nearer child on top, so it is opened first.
            if (k == 2 && kids[0].entry < kids[1].entry) std::swap(kids[0], kids[1]);
            for (int i = 0; i < k; ++i)
                stack.push_back(kids[i]);
            continue;
        }
        auto* proxy = static_cast<const btBroadphaseProxy*>(n->data);
        // The filter runs before the costlier shape test, and a refused object never shortens the
        // ray.
        if (!filter.accepts(*proxy)) continue;
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = co->getCollisionShape();
        RayHit h;
        bool got = shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                       ? hitBox(r, *static_cast<const btBoxShape*>(shape), co->getWorldTransform(),
                                best.fraction, h)
                       : hitOther(r, *co, best.fraction, h);
        if (got && h.fraction < best.fraction) {
            // This copy clears best.object, since the tests leave h.object null, so the object is
            // set after it.
            best = h;
            best.object = co;
        }
    }
}

} // namespace

bool castRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
             const RayFilter& filter, RayHit& hit) {
    Ray r;
    r.from = from;
    r.delta = to - from;
    r.inverse = safeInverse(r.delta);
    RayHit best;
    // Limits the search to the segment; a hit at exactly 1 is not reported.
    best.fraction = 1;
    // Moving objects and resting ones live in two trees.
    walk(broadphase.m_sets[0].m_root, r, filter, best);
    walk(broadphase.m_sets[1].m_root, r, filter, best);
    // On a miss the caller's hit is left untouched.
    if (!best.object) return false;
    hit = best;
    return true;
}

} // namespace engine::detail
