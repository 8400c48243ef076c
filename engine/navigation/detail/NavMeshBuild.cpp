/*
 * Turns level triangles into a Detour data block, and such a block into a mesh that answers
 * queries. buildMeshData runs the triangles through Recast in stages, each reading what an earlier
 * one left, and then packs the polygons for Detour. It returns an empty block both on failure and
 * when nothing is walkable; only a failure writes a message to error. NavMeshData::init loads a
 * block and has to succeed before nearest can be called.
 */
#include "engine/navigation/detail/NavMeshBuild.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <cmath>
#include <cstring>

namespace engine::detail {

namespace {

// buildMeshData puts this bit on walkable polygons and the filter set up in init demands it, so
// the two have to agree or queries would accept no polygon.
constexpr unsigned short kWalkFlag = 1;
constexpr int kMaxVertsPerPoly = 6;

// Recast's own objects, freed however the build ends.
struct Heightfield {
    rcHeightfield* p = rcAllocHeightfield();
    ~Heightfield() { rcFreeHeightField(p); }
};
struct Compact {
    rcCompactHeightfield* p = rcAllocCompactHeightfield();
    ~Compact() { rcFreeCompactHeightfield(p); }
};
struct Contours {
    rcContourSet* p = rcAllocContourSet();
    ~Contours() { rcFreeContourSet(p); }
};
struct PolyMesh {
    rcPolyMesh* p = rcAllocPolyMesh();
    ~PolyMesh() { rcFreePolyMesh(p); }
};
struct DetailMesh {
    rcPolyMeshDetail* p = rcAllocPolyMeshDetail();
    ~DetailMesh() { rcFreePolyMeshDetail(p); }
};

bool positive(float v) {
    return std::isfinite(v) && v > 0;
}

} // namespace

std::vector<unsigned char> buildMeshData(const NavInput& in, const BuildSettings& s, int& polygons,
                                         std::string& error) {
    polygons = 0;
    // Checked before the divisions below, where a cell size of zero would send infinity into the
    // conversions to int. A radius or climb of exactly 0 passes.
    if (!positive(s.cellSize) || !positive(s.cellHeight) || !positive(s.agentHeight) ||
        !(std::isfinite(s.agentRadius) && s.agentRadius >= 0) ||
        !(std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0) ||
        !(std::isfinite(s.agentMaxSlope) && s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) {
        error = "the build settings need positive cell sizes and agent height, a radius and "
                "climb of 0 or more and a slope under 90 degrees";
        return {};
    }
    const int nverts = static_cast<int>(in.vertices.size() / 3);
    const int ntris = static_cast<int>(in.triangles.size() / 3);
    if (ntris == 0) return {};

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Recast counts in whole cells, and the rounding favours clearance: height and radius go up,
    // climb goes down. With cells 0.5 wide and high, a height of 1.75 is 3.5 cells and becomes 4,
    // a climb of 0.75 is 1.5 and becomes 1, and a radius of 0.6 is 1.2 and becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(in.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // One tile: Detour's 32-bit references leave room for about a million polygons in it, and
    // Recast's grid must stay a sane size.
    if (cfg.width > 4096 || cfg.height > 4096) {
        error = "the level is " + std::to_string(cfg.width) + " by " + std::to_string(cfg.height) +
                " cells; raise cellSize so that neither side passes 4096";
        return {};
    }

    Heightfield hf;
    if (!rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                             cfg.ch)) {
        error = "out of memory for the height field";
        return {};
    }
    // Recast marks what is flat enough; obstacle-only triangles stay unwalkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, in.vertices.data(), nverts,
                            in.triangles.data(), ntris, areas.data());
    // Zero is Recast's null area. Such a triangle is still rasterised below, so an obstacle takes
    // up space and headroom without offering a surface to stand on.
    for (int i = 0; i < ntris; ++i)
        if (!in.walkable[static_cast<std::size_t>(i)]) areas[static_cast<std::size_t>(i)] = 0;
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), nverts, in.triangles.data(), areas.data(),
                              ntris, *hf.p, cfg.walkableClimb)) {
        error = "rasterising the level failed";
        return {};
    }
    // The order matters: the first filter can make low steps within climb reach walkable again,
    // while the other two only rule spans out. Run last, it could bring back spans they had
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

    Compact chf;
    // Erosion comes before the distance field and the regions so that both see only the ground
    // left to the agent's centre. The chain stops at the first failure, so no stage reads an
    // unfinished field.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
        !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "building the walkable regions failed";
        return {};
    }
    Contours cset;
    PolyMesh pmesh;
    DetailMesh dmesh;
    if (!rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p) ||
        !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *dmesh.p)) {
        error = "building the polygons failed";
        return {};
    }
    // Detour refuses a mesh without polygons, so returning here keeps a level with nothing
    // walkable from being reported as an error.
    if (pmesh.p->npolys == 0) return {};
    for (int i = 0; i < pmesh.p->npolys; ++i)
        pmesh.p->flags[i] = pmesh.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    // The polygon vertices are cell offsets from bmin, so the origin and the cell sizes have to be
    // the ones Recast built with.
    std::memcpy(params.bmin, pmesh.p->bmin, sizeof params.bmin);
    std::memcpy(params.bmax, pmesh.p->bmax, sizeof params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "Detour refused the polygons (too many vertices for one tile)";
        return {};
    }
    // The block comes from Detour's allocator and has to go back through dtFree, hence the copy.
    std::vector<unsigned char> out(data, data + size);
    dtFree(data);
    polygons = pmesh.p->npolys;
    return out;
}

NavMeshData::NavMeshData() = default;

// The query points at the mesh, so it is freed first. The data member is released after this body,
// once the mesh that uses its bytes is gone.
NavMeshData::~NavMeshData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMeshData::init(std::shared_ptr<const std::vector<unsigned char>> block,
                       const BuildSettings& s) {
    data = std::move(block);
    settings = s;
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    // The mesh reads the shared block in place and must not free it (no DT_TILE_FREE_DATA).
    auto* bytes = const_cast<unsigned char*>(data->data());
    if (!mesh || !query || dtStatusFailed(mesh->init(bytes, static_cast<int>(data->size()), 0)) ||
        dtStatusFailed(query->init(mesh, 2048)))
        return false;
    filter = std::make_unique<dtQueryFilter>();
    filter->setIncludeFlags(kWalkFlag);
    filter->setExcludeFlags(0);
    // The cast picks the const overload of getTile, the public one. A mesh initialised from a
    // single block keeps it in tile 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    polygons = tile && tile->header ? tile->header->polyCount : 0;
    return true;
}

bool NavMeshData::nearest(Vector3 p, std::uint32_t& poly, Vector3& found) const {
    // Erosion keeps the mesh a radius from walls: an agent may stand that far off it.
    float across = settings.agentRadius * 2 + settings.cellSize;
    const float extents[3] = {across, settings.agentHeight, across};
    const float at[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float point[3];
    if (dtStatusFailed(query->findNearestPoly(at, extents, filter.get(), &ref, point)) || ref == 0)
        return false;
    // Detour looks at polygons whose bounds meet the box; the point itself may lie outside it.
    float dx = point[0] - p.x, dz = point[2] - p.z;
    // The reach is a circle but the box is square: with a radius of 0.5 and cells of 0.25, across
    // is 1.25, and a point 1 off in both x and z is 1.41 away and refused.
    if (std::sqrt(dx * dx + dz * dz) > across || std::fabs(point[1] - p.y) > settings.agentHeight)
        return false;
    poly = ref;
    found = {point[0], point[1], point[2]};
    return true;
}

} // namespace engine::detail
