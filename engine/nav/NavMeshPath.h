#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/nav/NavMeshPathStatus.h"

namespace qv {

/// A computed path as a value: its corners in scene coordinates and how far it gets. The first
/// corner is the start point (on the mesh), the last the destination (or, for a partial path, the
/// reachable point nearest to it). Corners lie in the navigation plane z = 0. Cheap to copy.
class NavMeshPath {
  public:
    /// An invalid path with no corners.
    NavMeshPath() = default;
    /// A path through `corners` (scene units). An invalid status always drops the corners.
    NavMeshPath(std::vector<glm::vec3> corners, NavMeshPathStatus status);

    /// The corners in order, start first. Empty for an invalid path.
    const std::vector<glm::vec3>& Corners() const { return corners; }
    /// Complete, partial or invalid.
    NavMeshPathStatus Status() const { return status; }
    /// True for a complete or partial path (one that has corners).
    bool IsValid() const { return status != NavMeshPathStatus::Invalid; }
    /// Length along the corners in scene units; 0 for fewer than two corners.
    float Length() const { return Length(corners); }
    /// Forgets the corners; the path becomes invalid.
    void Clear();

    /// Sum of the distances between consecutive points (0 for fewer than two points).
    static float Length(const std::vector<glm::vec3>& points);

  private:
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
};

}  // namespace qv
