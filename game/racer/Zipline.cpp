/*
 * Answers a rider's geometry questions about a zipline from its start and finish points, falling
 * back to a harmless value when the needed points are not set.
 */
#include "game/racer/Zipline.h"

#include "game/racer/ObstacleLine.h"

namespace quorvex {

void Zipline::DescribeFields(qv::FieldTableBuilder<Zipline>& b) {
    b.Name("Zipline");
    DescribeLineFields(b);
    b.Field("speedMultiplier", &Zipline::speedMultiplier);
}

bool Zipline::IsUsable() const {
    return CheckLine("Zipline", "ride") && CheckFactor("Zipline", "speedMultiplier", speedMultiplier, "ride");
}

glm::vec3 Zipline::GetClosestPoint(const glm::vec3& target) const {
    if (!HasEnds())
        return target;
    return ObstacleLine::ClosestPoint(StartPoint(), FinishPoint(), target);
}

glm::vec3 Zipline::GetZiplineDirection() const {
    if (!HasEnds())
        return {1.0f, 0.0f, 0.0f};
    glm::vec3 d = ObstacleLine::Direction(StartPoint(), FinishPoint());
    // Nothing normalizes the vector again after the depth is dropped: (0.6, 0, 0.8) becomes (0.6,
    // 0, 0), with length 0.6.
    d.z = 0.0f;
    return d;
}

glm::vec3 Zipline::GetFinishPosition() const {
    // Needs the finish alone, so it tests `finishPosition` instead of HasEnds.
    return finishPosition ? FinishPoint() : GetTransform().Position();
}

}  // namespace quorvex
