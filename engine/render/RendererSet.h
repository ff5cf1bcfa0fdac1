#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/TransformJournal.h"
#include "engine/render/Bounds.h"
#include "engine/render/Frustum.h"

namespace qv {

class MeshRenderer;
class Transform;
class World;

/// The enabled MeshRenderers of one World, in two parts: the moving ones, which the renderer looks
/// at every frame, and the settled ones (drawn from their pose cache for some frames in a row),
/// which sit in a loose grid by their world bounds and are looked at only where a view or a shadow
/// volume reaches. Most of a level never moves, and visiting all of it every frame made a frame
/// cost as much as the level is big.
///
/// A settled renderer goes back to the moving part when a transform up its chain is set or its
/// object changes layer (TransformJournal), when it is given another mesh or material, when the
/// geometry of its mesh changes, or when it is disabled. Main thread only.
///
/// Trap: castShadows and the material's render queue are read again whenever a settled renderer
/// is drawn, but the bounds of the settled shadow casters (which fit the shadow map) keep what the
/// renderer settled with until one of the changes above brings it back.
class RendererSet {
  public:
    RendererSet() = default;
    RendererSet(const RendererSet&) = delete;
    RendererSet& operator=(const RendererSet&) = delete;
    ~RendererSet();

    /// Adds an enabled renderer to the moving part (once). `order`-wise it comes after all others.
    void Add(MeshRenderer& r);
    /// Removes a renderer being disabled or destroyed; a no-op when absent.
    void Remove(MeshRenderer& r);
    /// Brings a settled renderer back to the moving part; a no-op otherwise.
    void Unsettle(MeshRenderer& r);
    /// Settles a moving renderer whose pose cache is valid and was hit this frame; `caster`: it
    /// casts shadows with an opaque material. Refused (it stays moving) for non-finite bounds.
    void Settle(MeshRenderer& r, bool caster);

    /// Brings back what changed in `world` since the last call. Once a frame, before Moving().
    void CatchUp(World& world);
    /// The moving renderers, in no particular order.
    const std::vector<MeshRenderer*>& Moving() const { return moving; }
    /// Number of settled renderers.
    std::size_t SettledCount() const { return settledCount; }
    /// Calls `fn(MeshRenderer&)` for every settled renderer whose bounds meet `volume`. `fn` must
    /// not settle or unsettle anything.
    template <class Fn>
    void Query(const Frustum& volume, Fn fn) {
        for (Cell& c : cells) {
            if (c.members.empty())
                continue;
            if (c.stale)
                Refit(c);
            if (!volume.Intersects(c.bounds))
                continue;
            for (const Member& m : c.members)
                if (volume.Intersects(m.bounds))
                    fn(*m.renderer);
        }
    }
    /// The bounds of all settled shadow casters (empty when none).
    Bounds CasterBounds();

  private:
    struct Member {
        MeshRenderer* renderer;
        Bounds bounds;
        bool caster;
    };
    struct Cell {
        Bounds bounds, casters;  // of the members; loose: a member may reach far beyond the cell
        std::vector<Member> members;
        bool stale = false;
    };
    static void Refit(Cell& c);
    void TakeOutOfMoving(MeshRenderer& r);
    void BringBackSubtree(const Transform& t);
    void BringBackAll();

    std::vector<MeshRenderer*> moving;
    std::vector<Cell> cells;
    std::unordered_map<std::uint64_t, int> cellIndex;
    std::size_t settledCount = 0;
    std::uint64_t nextOrder = 0;
    std::uint64_t meshChanges = 0;
    World* world = nullptr;
    TransformJournal::Reader reader;
};

}  // namespace qv
