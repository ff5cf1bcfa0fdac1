#pragma once

namespace qv {

/// How finely a level's free space is sampled and how large the agent is. The defaults fit a
/// racer (collision radius 1.18, height 2.4) and build the largest level well inside a frame
/// budget of a loading screen. All lengths in scene units.
struct NavMeshBuildSettings {
    /// Side of one grid cell. The mesh's edges sit within half a cell of their true place; the
    /// cost grows with the square of 1 / cellSize (see docs/navigation.md for the figures).
    float cellSize = 0.5f;
    /// Radius of the agent's footprint in the plane. Solids (and the level's edges) are grown by
    /// the clearance max(agentRadius, agentHeight / 2) before sampling, so a path never passes
    /// closer to a solid than the racer's body reaches.
    float agentRadius = 1.18f;
    /// The agent's extent along scene y. In a vertical slice a racer's height lies in the plane,
    /// so a gap must be this tall as well as 2 × agentRadius wide.
    float agentHeight = 2.4f;
    /// Largest distance a simplified mesh edge may stray from the traced outline of free space.
    float maxEdgeError = 0.5f;
    /// Islands of free space smaller than this area (square units) are dropped: pockets a racer
    /// cannot be in.
    float minIslandArea = 4.0f;
    /// Regions smaller than this area (square units) are merged into a neighbour, which keeps the
    /// polygon count (and path search cost) down.
    float mergeRegionArea = 64.0f;
    /// Threads that build tiles side by side: 0 = one per hardware thread (at most 8), 1 = all on
    /// the calling thread. The mesh is the same whatever the count.
    int buildThreads = 0;
};

}  // namespace qv
