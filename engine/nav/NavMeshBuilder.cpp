#include "engine/nav/NavMeshBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include "engine/core/Log.h"

namespace qv {
namespace {

// Height of one voxel layer. The mesh is flat, so it only sets where the single floor span sits:
// the floor runs from -kCellHeight to 0, and Recast puts the mesh on the span's top, at y = 0.
constexpr float kCellHeight = 0.2f;
constexpr double kPi = 3.14159265358979323846;
// Grid sides beyond this do not fit Recast's 16-bit vertex coordinates with room to spare.
constexpr int kMaxSideCells = 30000;
// Tile side in cells. Small tiles keep each tile's contours short: Recast's polygon merging costs
// the cube of a contour's length, and one tile for a whole 600-unit lane was the slowest step.
constexpr int kTileCells = 64;
// Cells each tile sees beyond its own edges, so that neighbouring tiles trace the same outline.
constexpr int kTileBorder = 4;
constexpr int kMaxThreads = 8;

// Keeps the first error Recast reports, so that a failed step can say why in its one log line.
class RecastErrors : public rcContext {
  public:
    RecastErrors() : rcContext(true) {}
    std::string first;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR && first.empty())
            first.assign(msg, size_t(std::max(len, 0)));
    }
};

template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p = nullptr;
    explicit RecastPtr(T* v) : p(v) {}
    ~RecastPtr() {
        if (p)
            Free(p);
    }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T& operator*() const { return *p; }
    T* operator->() const { return p; }
};

bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(const glm::vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Format(const char* fmt, double a, double b = 0, double c = 0) {
    char buf[200];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

int GridCells(double extent, float cellSize) {
    return std::max(1, int(std::ceil(extent / cellSize - 1e-4)));
}

// How far solids and the level's edges are grown. The racer's body reaches agentRadius sideways
// and agentHeight / 2 up and down from its centre; growing is round, so the larger one decides.
// At least a little over half a cell, so that even a zero-thickness wall covers a cell centre on
// every row and column it crosses and cannot fall between two samples.
double Clearance(const NavMeshBuildSettings& s) {
    return std::max({double(s.agentRadius), double(s.agentHeight) * 0.5, double(s.cellSize) * 0.55});
}

// Exact cosine and sine for the right angles that most level pieces use.
void CosSin(float degrees, double& c, double& s) {
    const double a = std::fmod(double(degrees), 360.0);
    const double norm = a < 0 ? a + 360.0 : a;
    if (norm == 0.0) {
        c = 1, s = 0;
    } else if (norm == 90.0) {
        c = 0, s = 1;
    } else if (norm == 180.0) {
        c = -1, s = 0;
    } else if (norm == 270.0) {
        c = 0, s = -1;
    } else {
        c = std::cos(norm * kPi / 180.0);
        s = std::sin(norm * kPi / 180.0);
    }
}

// The level sampled on the grid: 1 where a racer's centre may be (farther than the clearance
// from every solid and from the level's edges), 0 elsewhere. Stored with a closed margin of `pad`
// cells all round, so that a tile and its border are a plain copy of rows.
struct FreeGrid {
    static constexpr int pad = kTileBorder + 1;
    int w = 0, h = 0;
    float cs = 0;
    glm::vec2 origin{0.0f};
    std::vector<unsigned char> cells;  // (w + 2 pad) × (h + 2 pad)
    int Stride() const { return w + 2 * pad; }
    unsigned char* Row(int z) { return &cells[size_t(z + pad) * size_t(Stride()) + pad]; }
    const unsigned char* Row(int z) const { return &cells[size_t(z + pad) * size_t(Stride()) + pad]; }
};

FreeGrid SampleLevel(const NavLevelGeometry& level, const NavMeshBuildSettings& s) {
    FreeGrid g;
    g.cs = s.cellSize;
    g.origin = level.boundsMin;
    const glm::vec2 size = level.boundsMax - level.boundsMin;
    g.w = GridCells(size.x, g.cs);
    g.h = GridCells(size.y, g.cs);
    g.cells.assign(size_t(g.w + 2 * FreeGrid::pad) * size_t(g.h + 2 * FreeGrid::pad), 0);
    const double r = Clearance(s);
    const double cs = g.cs;
    // The level's edges are walls: open only the cells at least the clearance inside them.
    const int x0 = std::min(g.w, int(std::ceil(r / cs - 0.5))),
              z0 = std::min(g.h, int(std::ceil(r / cs - 0.5)));
    const int x1 = std::min(g.w - 1, int(std::floor((size.x - r) / cs - 0.5)));
    const int z1 = std::min(g.h - 1, int(std::floor((size.y - r) / cs - 0.5)));
    for (int z = z0; z <= z1; ++z)
        std::fill(g.Row(z) + x0, g.Row(z) + std::max(x0, x1 + 1), 1);
    // Each solid closes the cells whose centre is within the clearance of it (a rounded box).
    const double r2 = r * r;
    for (const NavBox& box : level.solids) {
        double c, sn;
        CosSin(box.angleDegrees, c, sn);
        const double hx = box.halfExtents.x, hy = box.halfExtents.y;
        const double ex = std::abs(c) * hx + std::abs(sn) * hy + r;
        const double ey = std::abs(sn) * hx + std::abs(c) * hy + r;
        const double cx = double(box.center.x) - g.origin.x, cy = double(box.center.y) - g.origin.y;
        const int i0 = int(std::clamp(std::ceil((cx - ex) / cs - 0.5), 0.0, double(g.w)));
        const int i1 = int(std::clamp(std::floor((cx + ex) / cs - 0.5), -1.0, double(g.w - 1)));
        const int j0 = int(std::clamp(std::ceil((cy - ey) / cs - 0.5), 0.0, double(g.h)));
        const int j1 = int(std::clamp(std::floor((cy + ey) / cs - 0.5), -1.0, double(g.h - 1)));
        for (int j = j0; j <= j1; ++j) {
            const double dy = (j + 0.5) * cs - cy;
            unsigned char* row = g.Row(j);
            for (int i = i0; i <= i1; ++i) {
                if (!row[i])
                    continue;
                const double dx = (i + 0.5) * cs - cx;
                const double u = std::max(0.0, std::abs(dx * c + dy * sn) - hx);
                const double v = std::max(0.0, std::abs(dy * c - dx * sn) - hy);
                if (u * u + v * v <= r2)
                    row[i] = 0;
            }
        }
    }
    return g;
}

struct TileResult {
    unsigned char* data = nullptr;
    int size = 0;
    int polys = 0;
    std::string error;  // set when a Recast or Detour step failed
};

// Builds one tile of the mesh from the sampled grid. Runs on any thread: touches only its own
// Recast objects and its result, and never logs.
void BuildTile(const FreeGrid& g, const NavMeshBuildSettings& s, int tx, int tz, TileResult& out) {
    RecastErrors ctx;
    auto fail = [&](const char* step) {
        out.error = std::string(step) + " failed" + (ctx.first.empty() ? "" : " (" + ctx.first + ")");
    };
    const int b = kTileBorder;
    const int gx0 = tx * kTileCells - b, gz0 = tz * kTileCells - b;
    const int w = kTileCells + 2 * b, h = kTileCells + 2 * b;
    // The tile and its border with one more closed cell all round (no bounds checks below). Parts
    // beyond the grid's far edges stay closed.
    const int lw = w + 2;
    std::vector<unsigned char> local(size_t(lw) * size_t(h + 2), 0);
    const int copyW = std::min(w + 2, g.w + FreeGrid::pad - (gx0 - 1));
    int spans = 0;
    for (int z = -1; z <= h; ++z) {
        const int gz = gz0 + z;
        if (gz < -FreeGrid::pad || gz >= g.h + FreeGrid::pad || copyW <= 0)
            continue;
        unsigned char* dst = &local[size_t(z + 1) * size_t(lw)];
        std::copy_n(g.Row(gz) + gx0 - 1, copyW, dst);
        for (int x = 1; x <= w; ++x)
            spans += (z >= 0 && z < h) ? dst[x] : 0;
    }
    auto open = [&](int x, int z) { return local[size_t(z + 1) * size_t(lw) + size_t(x + 1)] != 0; };
    // The ring around the tile window must read closed: it is outside this tile's field.
    for (int z = -1; z <= h; ++z)
        local[size_t(z + 1) * size_t(lw)] = local[size_t(z + 1) * size_t(lw) + size_t(lw - 1)] = 0;
    std::fill_n(local.begin(), lw, 0);
    std::fill_n(local.begin() + long(h + 1) * lw, lw, 0);
    if (spans == 0)
        return;

    // The compact heightfield straight from the grid: one floor span per free cell, linked to
    // its free neighbours. (Going through Recast's voxel heightfield first costs more than all
    // the rest and gives the same thing for a flat floor.)
    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf.p)
        return fail("compact heightfield");
    chf->width = w;
    chf->height = h;
    chf->spanCount = spans;
    chf->walkableHeight = 3;  // nothing lies above the floor; Recast only needs a legal value
    chf->walkableClimb = 1;
    chf->borderSize = b;
    chf->maxDistance = 0;
    chf->maxRegions = 0;
    chf->bmin[0] = g.origin.x + float(gx0) * g.cs;
    chf->bmin[1] = -kCellHeight;
    chf->bmin[2] = g.origin.y + float(gz0) * g.cs;
    chf->bmax[0] = chf->bmin[0] + float(w) * g.cs;
    chf->bmax[1] = kCellHeight * 4;
    chf->bmax[2] = chf->bmin[2] + float(h) * g.cs;
    chf->cs = g.cs;
    chf->ch = kCellHeight;
    chf->cells =
        static_cast<rcCompactCell*>(rcAlloc(sizeof(rcCompactCell) * size_t(w) * size_t(h), RC_ALLOC_PERM));
    chf->spans = static_cast<rcCompactSpan*>(rcAlloc(sizeof(rcCompactSpan) * size_t(spans), RC_ALLOC_PERM));
    chf->areas = static_cast<unsigned char*>(rcAlloc(size_t(spans), RC_ALLOC_PERM));
    if (!chf->cells || !chf->spans || !chf->areas)
        return fail("compact heightfield");
    // Recast's direction order: 0 = -x, 1 = +z, 2 = +x, 3 = -z.
    const int dx[4] = {-1, 0, 1, 0}, dz[4] = {0, 1, 0, -1};
    unsigned int index = 0;
    for (int z = 0; z < h; ++z) {
        for (int x = 0; x < w; ++x) {
            rcCompactCell& cell = chf->cells[size_t(z) * size_t(w) + size_t(x)];
            cell.index = index;
            cell.count = open(x, z) ? 1 : 0;
            if (!cell.count)
                continue;
            rcCompactSpan& span = chf->spans[index];
            span.y = 1;  // the floor's top: the mesh lies at navigation y = 0
            span.reg = 0;
            span.h = 0xff;
            span.con = 0;
            for (int d = 0; d < 4; ++d)
                rcSetCon(span, d, open(x + dx[d], z + dz[d]) ? 0 : RC_NOT_CONNECTED);
            chf->areas[index] = RC_WALKABLE_AREA;
            ++index;
        }
    }

    // Monotone regions: a sweep, many times cheaper than the watershed partition on open ground,
    // and small tiles keep its long thin regions short.
    const float cellArea = g.cs * g.cs;
    if (!rcBuildRegionsMonotone(&ctx, *chf, b, int(std::lround(s.minIslandArea / cellArea)),
                                int(std::lround(s.mergeRegionArea / cellArea))))
        return fail("regions");
    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset.p || !rcBuildContours(&ctx, *chf, s.maxEdgeError / g.cs, 0, *cset, RC_CONTOUR_TESS_WALL_EDGES))
        return fail("contours");
    if (cset->nconts == 0)
        return;
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh))
        return fail("polygon mesh");
    if (pmesh->npolys == 0)
        return;
    // Detour's filter skips polygons whose flags are 0 (they would never be found).
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? NavMesh::kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.tileX = tx;
    params.tileY = tz;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = kCellHeight;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = g.cs;
    params.ch = kCellHeight;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size))
        return fail("Detour tile data");
    out.polys = pmesh->npolys;
}

// Runs job(i) for i in [0, count) on up to `threads` threads (the caller's among them).
template <class Job>
void RunJobs(int count, int threads, const Job& job) {
    std::atomic<int> next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < std::min(threads, count); ++t) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running (and this one) do the rest
        }
    }
    worker();
    for (std::thread& t : pool)
        t.join();
}

}  // namespace

std::string NavMeshBuilder::CheckInput(const NavLevelGeometry& level, const NavMeshBuildSettings& s) {
    if (!Finite(s.cellSize) || s.cellSize < 0.05f || s.cellSize > 10.0f)
        return Format("cell size %g is outside 0.05 .. 10", s.cellSize);
    if (!Finite(s.agentRadius) || !Finite(s.agentHeight) || s.agentRadius < 0 || s.agentHeight < 0 ||
        s.agentRadius > 1000 || s.agentHeight > 2000)
        return Format("agent radius %g / height %g are outside 0 .. 1000 / 0 .. 2000", s.agentRadius,
                      s.agentHeight);
    if (!Finite(s.maxEdgeError) || !Finite(s.minIslandArea) || !Finite(s.mergeRegionArea) ||
        s.maxEdgeError < 0 || s.minIslandArea < 0 || s.mergeRegionArea < 0 || s.minIslandArea > 1e6f ||
        s.mergeRegionArea > 1e6f)
        return "edge error and region areas must be finite and >= 0";
    if (s.buildThreads < 0 || s.buildThreads > 64)
        return Format("build threads %g is outside 0 .. 64", s.buildThreads);
    if (!Finite(level.boundsMin) || !Finite(level.boundsMax))
        return "level bounds are not finite";
    const glm::vec2 size = level.boundsMax - level.boundsMin;
    if (!(size.x > 0) || !(size.y > 0))
        return Format("level bounds are empty (%g x %g)", size.x, size.y);
    const long long w = GridCells(std::min(double(size.x), 1e9), s.cellSize);
    const long long h = GridCells(std::min(double(size.y), 1e9), s.cellSize);
    if (w > kMaxSideCells || h > kMaxSideCells || w * h > kMaxCells)
        return Format("level bounds %g x %g are too large for cells of %g", size.x, size.y, s.cellSize);
    if (level.solids.empty())
        return "the level has no solid boxes";
    for (size_t i = 0; i < level.solids.size(); ++i) {
        const NavBox& b = level.solids[i];
        if (!Finite(b.center) || !Finite(b.halfExtents) || !Finite(b.angleDegrees))
            return Format("solid box %g has a non-finite value", double(i));
        if (b.halfExtents.x < 0 || b.halfExtents.y < 0)
            return Format("solid box %g has negative half extents (%g, %g)", double(i), b.halfExtents.x,
                          b.halfExtents.y);
    }
    return "";
}

std::shared_ptr<NavMesh> NavMeshBuilder::Build(const NavLevelGeometry& level, const NavMeshBuildSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    auto result = std::make_shared<NavMesh>();
    if (std::string why = CheckInput(level, s); !why.empty()) {
        Log::Warning("Navigation mesh not built: " + why);
        return result;
    }
    const FreeGrid grid = SampleLevel(level, s);
    const int tilesX = (grid.w + kTileCells - 1) / kTileCells;
    const int tilesZ = (grid.h + kTileCells - 1) / kTileCells;
    std::vector<TileResult> tiles(size_t(tilesX) * size_t(tilesZ));
    int threads = s.buildThreads;
    if (threads == 0)
        threads = std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
    RunJobs(int(tiles.size()), threads,
            [&](int i) { BuildTile(grid, s, i % tilesX, i / tilesX, tiles[size_t(i)]); });

    // Gather in tile order, so that the mesh (and every polygon id) is the same on any thread count.
    std::vector<std::pair<unsigned char*, int>> data;
    std::string error;
    int polys = 0, maxTilePolys = 0;
    for (TileResult& t : tiles) {
        if (error.empty() && !t.error.empty())
            error = t.error;
        if (t.data) {
            data.emplace_back(t.data, t.size);
            polys += t.polys;
            maxTilePolys = std::max(maxTilePolys, t.polys);
        }
    }
    if (!error.empty()) {
        for (auto& d : data)
            dtFree(d.first);
        Log::Error("Navigation mesh not built: " + error);
        return result;
    }
    const double clearance = Clearance(s);
    if (polys == 0) {
        Log::Warning(
            Format("Navigation mesh not built: no free space of the level is wide enough for the agent "
                   "(clearance %g)",
                   clearance));
        return result;
    }
    dtNavMeshParams params{};
    params.orig[0] = level.boundsMin.x;
    params.orig[1] = 0.0f;
    params.orig[2] = level.boundsMin.y;
    params.tileWidth = float(kTileCells) * grid.cs;
    params.tileHeight = float(kTileCells) * grid.cs;
    params.maxTiles = int(data.size());
    params.maxPolys = maxTilePolys;
    if (!result->Adopt(data, params, polys)) {
        Log::Error(Format("Navigation mesh not built: Detour refused %g tiles of up to %g polygons",
                          params.maxTiles, maxTilePolys));
        return std::make_shared<NavMesh>();
    }
    result->settings = s;
    result->boundsMin = level.boundsMin;
    result->boundsMax = level.boundsMax;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    result->buildMilliseconds = ms;
    char line[220];
    std::snprintf(line, sizeof line,
                  "Navigation mesh: %d polygons from %zu solids in %.1f ms (%d x %d cells of %g, %d tiles)",
                  polys, level.solids.size(), ms, grid.w, grid.h, double(grid.cs), int(params.maxTiles));
    Log::Plain(line);
    return result;
}

}  // namespace qv
