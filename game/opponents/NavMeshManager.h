#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavDebugLine.h"
#include "game/opponents/RankData.h"

namespace qv {
class NavMesh;
class NavMeshAgent;
class World;
}  // namespace qv

namespace quorvex {

class PlayerController;

/// The live ranking of an elimination race, a component of the level template. It owns one
/// navigation agent and, racer after racer, places the agent at the racer's NavPoint, asks for the
/// shortest path to the finish marker and takes its length as the racer's remaining distance;
/// racers are ordered by completed laps, then by remaining distance (docs/opponents.md).
///
/// The level's navigation mesh is built from the level's own solids (LevelNavGeometry) the first
/// time it is needed (Start or InitNavMesh, whichever comes first). A pass is a routine that costs
/// about one frame per live racer; the level drives it (UpdateRanks every frame of the race,
/// FinishUpdateRanks at its end). Main thread only; nothing here throws.
class NavMeshManager : public qv::Component {
    QV_COMPONENT(NavMeshManager)
  public:
    // --- fields, in declared order ------------------------------------------------------------
    /// The one agent used for path queries (designer-set; an agent of its own on a child object,
    /// since Warp moves its object). When unset, a child "NavAgent" with an agent is made.
    qv::Ref<qv::NavMeshAgent> agent;
    /// Entries in the order of the last published ranking.
    std::vector<RankData> ranks;
    /// No measuring pass is running.
    bool lastUpdateFinished = true;
    /// Longest a pass may run before it is abandoned (game seconds); set by quality before the
    /// first frame.
    float maxCalculateTime = 0.5f;
    /// Game time at which the running pass started.
    float lastCalculateTime = 0.0f;
    /// The racers of this race.
    std::vector<qv::Ref<PlayerController>> players;
    /// World position of the level's finish marker.
    glm::vec3 finishPosition{0.0f};

    // --- mesh building (designer-set; not part of the ranking rules) ----------------------------
    /// Free space added left, right and below the level's solids.
    float boundsPadding = 10.0f;
    /// Free space above the highest solid: racers in the air this high are still measured.
    float boundsHeadroom = 30.0f;

    /// Designer fields for templates.
    static void DescribeFields(qv::FieldTableBuilder<NavMeshManager>& b);

    /// Pass budget from the quality grade; builds the mesh unless InitNavMesh already did.
    void Start() override;

    // --- ranking ---------------------------------------------------------------------------------
    /// Stores the race's racers and the finish position and appends one new entry per racer, in
    /// list order (null racers are left out). Builds the mesh if it is not built yet.
    void InitNavMesh(const std::vector<PlayerController*>& racers, const glm::vec3& finish);
    /// Every frame of a running race: starts a pass when none runs; abandons one that ran longer
    /// than `maxCalculateTime` and starts the next.
    void UpdateRanks();
    /// Abandons a running pass and starts one final pass.
    void FinishUpdateRanks();
    /// One measuring pass (a routine resumed every frame); see docs/opponents.md.
    qv::Routine SetRanks();
    /// Sum of the distances between consecutive points (0 for fewer than two).
    static float GetPathDistance(const std::vector<glm::vec3>& path);
    /// How many passes have published their ranking since the component was made (a pass cut off
    /// by the budget publishes nothing). Lets a watcher (the level checker) see each new ranking.
    int PublishedPasses() const { return publishedPasses; }
    /// `scenepos` unchanged (scene and navigation positions are the same points here).
    static glm::vec3 GetNavPos(const glm::vec3& scenepos) { return scenepos; }

    // --- mesh --------------------------------------------------------------------------------
    /// Builds the level's mesh from its solids now (again) and hands it to the agent. Never
    /// fails: a level without usable solids gets an empty mesh (logged), on which every racer is
    /// off the mesh and the ranks stay as they are.
    void BuildNavMesh();
    /// The level's mesh, or null before it was built.
    const std::shared_ptr<const qv::NavMesh>& GetNavMesh() const { return navMesh; }
    /// The agent in use (the designer's or the one made here), or null before Start/InitNavMesh.
    qv::NavMeshAgent* GetAgent() const;

    // --- debug view ----------------------------------------------------------------------------
    /// What the overlay draws: every mesh edge (boundary / interior) and the legs of each racer's
    /// last measured path (kind Path), racers in `players` order. Scene coordinates, z = 0.
    std::vector<qv::NavDebugLine> DebugLines() const;
    /// Text for logs and tests: one line per entry of `ranks` ("rank 1: Racer 2 laps=1
    /// distance=123.40 path=(x, y) ..."), then the mesh dump.
    std::string DebugDump() const;
    /// DebugLines of every active NavMeshManager of `world` (the overlay's hook: in a race there
    /// is one, on the level).
    static std::vector<qv::NavDebugLine> CollectDebugLines(const qv::World& world);

  private:
    void EnsureAgent();
    qv::RoutineId passRoutine = 0;
    int publishedPasses = 0;
    std::shared_ptr<const qv::NavMesh> navMesh;
};

}  // namespace quorvex
