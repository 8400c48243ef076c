/*
 * Turns a surface's static colliders into one world-space triangle list and hashes that list with
 * the build settings, so that NavigationWorld can tell whether a cached mesh still fits.
 * gatherGeometry picks the colliders, takes the walkable flag from the nearest modifier and sends
 * each collider through a Sink to addCollider. Boxes and round shapes become 12 triangles, mesh
 * colliders keep their own. The hash covers the arrays in order, so the same colliders in another
 * order count as changed input.
 */
#include "engine/navigation/detail/NavGeometry.h"

#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::detail {

namespace {

bool finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Starts at the object itself and climbs. A disabled modifier is passed over, but the first active
// one decides alone: flags are not merged, so a child modifier with both flags off cancels a
// parent's notWalkable.
const NavMeshModifier* modifierOf(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* m = t->gameObject().getComponent<NavMeshModifier>(); m && m->isActiveAndEnabled())
            return m;
    return nullptr;
}

// Appends to the shared NavInput for one collider. Each triangle adds exactly one walkable flag,
// which keeps the two arrays in step.
struct Sink {
    NavInput& out;
    unsigned char walkable;
    int vertex(Vector3 v) {
        out.vertices.insert(out.vertices.end(), {v.x, v.y, v.z});
        return static_cast<int>(out.vertices.size() / 3 - 1);
    }
    void triangle(int a, int b, int c) {
        out.triangles.insert(out.triangles.end(), {a, b, c});
        out.walkable.push_back(walkable);
    }
};

/// A box of `half` extents around `center` in the object's local space, as 12 triangles wound so
/// that their normals face out (Recast reads a face's slope from its winding).
void addBox(Sink& s, const Transform& t, Vector3 center, Vector3 half) {
    int v[8];
    // Each bit of i picks a side: 5 is binary 101, giving +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        Vector3 local{center.x + ((i & 1) ? half.x : -half.x),
                      center.y + ((i & 2) ? half.y : -half.y),
                      center.z + ((i & 4) ? half.z : -half.z)};
        v[i] = s.vertex(t.transformPoint(local));
    }
    // Faces as corner quads (bit 0 x, bit 1 y, bit 2 z), in the order Recast reads as facing out.
    static const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                    {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    // Each quad splits into two triangles that share its first corner. For the top face {2, 6, 7,
    // 3}, the first is 2, 6, 7: its edges run along +z and then +x, and their cross product points
    // to +y, so it reads as floor.
    for (auto& f : faces) {
        s.triangle(v[f[0]], v[f[1]], v[f[2]]);
        s.triangle(v[f[0]], v[f[2]], v[f[3]]);
    }
}

void addCollider(Sink& s, const Collider& c) {
    const Transform& t = c.transform();
    Vector3 center = c.center();
    if (!finite(center)) return;
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Vector3 size = box->size();
        // NaN would pass the negative checks, hence the finite test. A size of 0 is allowed and
        // gives a flat box.
        if (!finite(size) || size.x < 0 || size.y < 0 || size.z < 0) return;
        addBox(s, t, center, size * 0.5f);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
        // Round shapes block as their bounding boxes: agents keep their radius from them anyway.
        float r = sphere->radius();
        if (!std::isfinite(r) || r < 0) return;
        Vector3 sc = t.lossyScale();
        float k = std::max({std::fabs(sc.x), std::fabs(sc.y), std::fabs(sc.z)});
        // The sphere's radius grows with the largest scale, but transformPoint scales each axis by
        // its own, so that is divided out first. Radius 0.5 at scale (2, 1, 1) gives k = 2 and
        // half (0.5, 1, 1), which is 1 on every axis in the world. The 1e-6 floor avoids dividing
        // by zero on a flattened axis.
        Vector3 half{r * k / std::max(std::fabs(sc.x), 1e-6f),
                     r * k / std::max(std::fabs(sc.y), 1e-6f),
                     r * k / std::max(std::fabs(sc.z), 1e-6f)};
        addBox(s, t, center, half);
    } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
        float r = capsule->radius(), h = capsule->height();
        int axis = capsule->direction();
        if (!std::isfinite(r) || !std::isfinite(h) || r < 0 || h < 0 || axis < 0 || axis > 2)
            return;
        Vector3 half{r, r, r};
        // The height includes the round ends, so the half length is never below the radius: radius
        // 0.5 with height 2 gives 1, with height 0.6 it gives 0.5.
        float along = std::max(r, h * 0.5f);
        (axis == 0 ? half.x : axis == 1 ? half.y : half.z) = along;
        addBox(s, t, center, half);
    } else if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        const auto& verts = mesh->vertices();
        const auto& tris = mesh->triangles();
        if (tris.empty() || tris.size() % 3 != 0) return;
        // All indices are checked before anything is appended, so a bad mesh leaves no partial
        // geometry behind.
        for (int i : tris)
            if (i < 0 || static_cast<std::size_t>(i) >= verts.size()) return;
        // Mesh indices count from the collider's own first vertex. After one box base is 8, and
        // triangle 0, 1, 2 is stored as 8, 9, 10.
        int base = static_cast<int>(s.out.vertices.size() / 3);
        for (const Vector3& v : verts)
            s.vertex(t.transformPoint(v + center));
        for (std::size_t i = 0; i < tris.size(); i += 3)
            s.triangle(base + tris[i], base + tris[i + 1], base + tris[i + 2]);
    }
}

} // namespace

NavInput gatherGeometry(const NavMeshSurface& surface) {
    NavInput out;
    const GameObject& owner = surface.gameObject();
    for (Collider* c : owner.runtime().findObjectsOfType<Collider>()) {
        const GameObject& o = c->gameObject();
        if (!c->isActiveAndEnabled() || c->isTrigger()) continue;
        if (o.scene() != owner.scene()) continue;
        if (surface.collectChildrenOnly && &o != &owner &&
            !o.transform().isChildOf(owner.transform()))
            continue;
        // Bodies move (doors, platforms, crates): only static colliders are level geometry.
        if (auto* body = o.getComponent<Rigidbody>(); body && body->isActiveAndEnabled()) continue;
        const NavMeshModifier* m = modifierOf(o);
        if (m && m->ignoreFromBuild) continue;
        Sink sink{out, static_cast<unsigned char>(m && m->notWalkable ? 0 : 1)};
        addCollider(sink, *c);
    }
    return out;
}

std::uint64_t hashInput(const NavInput& input, const NavMeshSurface& s) {
    // FNV-1a over the raw bytes: the same floats give the same hash on every run.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    // The same six values as settingsOf in NavigationWorld.cpp: a new build setting belongs in
    // both, or changing it would reuse an old mesh. collectChildrenOnly needs no place here, as it
    // only affects which triangles are gathered.
    const float settings[] = {s.agentRadius,   s.agentHeight, s.agentMaxClimb,
                              s.agentMaxSlope, s.cellSize,    s.cellHeight};
    mix(settings, sizeof settings);
    // The lengths mark where one array ends and the next begins, so equal bytes split differently
    // do not feed the hash the same sequence.
    std::size_t counts[] = {input.vertices.size(), input.triangles.size()};
    mix(counts, sizeof counts);
    mix(input.vertices.data(), input.vertices.size() * sizeof(float));
    mix(input.triangles.data(), input.triangles.size() * sizeof(int));
    mix(input.walkable.data(), input.walkable.size());
    return h;
}

} // namespace engine::detail
