/*
 * Keeps each renderer in one of two lists, moving or settled, and stores its slot in the renderer
 * itself, so leaving a list is a swap with the last entry rather than a search. Add enters a
 * renderer as moving, Settle files it in a grid cell, and Unsettle returns it. CatchUp turns
 * transform and mesh changes into Unsettle calls, so it has to run before a frame relies on
 * settled bounds.
 */
#include "engine/render/RendererSet.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace qv {

namespace {

// World units per grid cell: a view of the course spans a few cells, a level a few hundred.
constexpr float kCellSize = 16.0f;

// Packs three 21-bit cell numbers into one key. Adding 2^20 keeps negative cells positive: x = -5
// gives floor(-0.3125) = -1, stored as 1048575. Clamping before the integer cast makes huge
// coordinates share the outermost cells instead of spilling into another axis's bits.
std::uint64_t CellKey(const glm::vec3& p) {
    auto axis = [](float v) {
        const double c = std::floor(double(v) / kCellSize);
        const double limit = double(1 << 20) - 1.0;
        return std::uint64_t(std::int64_t(std::clamp(c, -limit, limit)) + (1 << 20));
    };
    return axis(p.x) << 42 | axis(p.y) << 21 | axis(p.z);
}

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

}  // namespace

RendererSet::~RendererSet() {
    BringBackAll();  // unpins the meshes
}

void RendererSet::Add(MeshRenderer& r) {
    if (r.movingSlot >= 0 || r.cell >= 0)
        return;
    // Unsettle does not renew this, so a renderer keeps its place in the order through settling
    // and coming back.
    r.sceneOrder = ++nextOrder;
    r.stillFrames = 0;
    r.movingSlot = int(moving.size());
    moving.push_back(&r);
}

void RendererSet::Remove(MeshRenderer& r) {
    Unsettle(r);
    TakeOutOfMoving(r);
}

void RendererSet::TakeOutOfMoving(MeshRenderer& r) {
    if (r.movingSlot < 0)
        return;
    MeshRenderer* last = moving.back();
    moving[std::size_t(r.movingSlot)] = last;
    // When r is itself the last entry this writes r's own slot, so the reset to -1 must come
    // afterwards.
    last->movingSlot = r.movingSlot;
    moving.pop_back();
    r.movingSlot = -1;
}

void RendererSet::Unsettle(MeshRenderer& r) {
    if (r.cell < 0)
        return;
    Cell& c = cells[std::size_t(r.cell)];
    c.members[std::size_t(r.cellSlot)] = c.members.back();
    c.members[std::size_t(r.cellSlot)].renderer->cellSlot = r.cellSlot;
    c.members.pop_back();
    // The leaving member may have set the cell's extent; refitting waits for the next Query or
    // CasterBounds, so many removals cost one pass.
    c.stale = true;
    r.cell = r.cellSlot = -1;
    --settledCount;
    if (r.pinnedMesh) {
        --r.pinnedMesh->settledUsers;
        r.pinnedMesh = nullptr;
    }
    r.stillFrames = 0;
    r.movingSlot = int(moving.size());
    moving.push_back(&r);
}

void RendererSet::Settle(MeshRenderer& r, bool caster) {
    const Bounds& b = r.poseCache.bounds;
    if (r.movingSlot < 0 || !r.poseCache.valid || !r.poseCache.mesh || !Finite(b))
        return;
    TakeOutOfMoving(r);

    const std::uint64_t key = CellKey(b.Center());
    auto [it, fresh] = cellIndex.emplace(key, int(cells.size()));
    if (fresh)
        cells.emplace_back();
    // Taken only after emplace_back, which may reallocate cells.
    Cell& c = cells[std::size_t(it->second)];
    r.cell = it->second;
    r.cellSlot = int(c.members.size());
    c.members.push_back(Member{&r, b, caster});
    c.bounds.Encapsulate(b);
    if (caster)
        c.casters.Encapsulate(b);
    ++settledCount;
    r.pinnedMesh = r.poseCache.mesh;
    ++r.pinnedMesh->settledUsers;
}

void RendererSet::CatchUp(World& w) {
    if (&w != world || !reader.Attached()) {
        BringBackAll();
        world = &w;
        w.Journal().Attach(reader);
    }
    const bool complete = w.Journal().Read(reader, [this](Transform& t) {
        if (settledCount > 0)
            BringBackSubtree(t);
    });
    // Neither an incomplete read nor the mesh counter tells which renderers are affected, so all
    // of them come back.
    if (!complete || meshChanges != Mesh::settledChanges) {
        meshChanges = Mesh::settledChanges;
        BringBackAll();
    }
}

Bounds RendererSet::CasterBounds() {
    Bounds all;
    for (Cell& c : cells) {
        if (c.stale)
            Refit(c);
        all.Encapsulate(c.casters);
    }
    return all;
}

void RendererSet::Refit(Cell& c) {
    c.bounds = Bounds{};
    c.casters = Bounds{};
    for (const Member& m : c.members) {
        c.bounds.Encapsulate(m.bounds);
        if (m.caster)
            c.casters.Encapsulate(m.bounds);
    }
    c.stale = false;
}

void RendererSet::BringBackSubtree(const Transform& changed) {
    changed.ForEachInSubtree([this](const Transform& t) {
        for (const auto& comp : t.GetGameObject().Components())
            if (auto* r = dynamic_cast<MeshRenderer*>(comp.get()); r && r->cell >= 0)
                Unsettle(*r);
    });
}

void RendererSet::BringBackAll() {
    if (settledCount == 0)
        return;
    // Emptied cells stay in place, which keeps the indices held in cellIndex valid.
    for (Cell& c : cells)
        while (!c.members.empty())
            Unsettle(*c.members.back().renderer);
}

}  // namespace qv
