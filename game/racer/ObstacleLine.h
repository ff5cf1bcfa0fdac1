#pragma once
#include <glm/vec3.hpp>

namespace quorvex {

/// The straight line of a ladder or a zipline, between the world positions of its two end objects.
/// Both obstacles measure a racer against it the same way, so the rule lives here once.
class ObstacleLine {
  public:
    ObstacleLine() = delete;

    /// The point of the infinite line through `start` and `finish` nearest to `target`, measured in
    /// the x–y plane (every z taken as 0); the result carries `start`'s real z. The projection is
    /// not clamped to the segment: a racer beyond an end is measured against the extension. A
    /// degenerate line (ends closer than 1e-4) has no direction: the result is then `target` itself,
    /// which callers read as "no distance", so nothing attaches.
    static glm::vec3 ClosestPoint(const glm::vec3& start, const glm::vec3& finish, const glm::vec3& target);
    /// normalized(`finish` − `start`), or (1, 0, 0) for a degenerate line.
    static glm::vec3 Direction(const glm::vec3& start, const glm::vec3& finish);
    /// True when the ends are too close together to define a direction.
    static bool IsDegenerate(const glm::vec3& start, const glm::vec3& finish);
};

}  // namespace quorvex
