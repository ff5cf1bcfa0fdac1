/*
 * Answers the ladder controller's questions about one ladder: whether it can be ridden, where its
 * line is nearest and which way it leads.
 */
#include "game/racer/LadderPlatform.h"

#include "game/racer/ObstacleLine.h"

namespace quorvex {

void LadderPlatform::DescribeFields(qv::FieldTableBuilder<LadderPlatform>& b) {
    b.Name("LadderPlatform");
    DescribeLineFields(b);
    b.Field("ladderMultiplier", &LadderPlatform::ladderMultiplier);
}

bool LadderPlatform::HasLine() const {
    return CheckLine("Ladder", "catch");
}

bool LadderPlatform::IsUsable() const {
    // The line is tested first, so a ladder with both faults warns only about its line.
    return HasLine() && CheckFactor("Ladder", "ladderMultiplier", ladderMultiplier, "catch");
}

glm::vec3 LadderPlatform::GetClosestPoint(const glm::vec3& target) const {
    // Guards the calls below, which dereference both end objects.
    if (!HasLine())
        return target;
    return ObstacleLine::ClosestPoint(StartPoint(), FinishPoint(), target);
}

glm::vec3 LadderPlatform::GetLadderDirection() const {
    if (!HasLine())
        return {1.0f, 0.0f, 0.0f};
    return ObstacleLine::Direction(StartPoint(), FinishPoint());
}

}  // namespace quorvex
