/*
 * Answers what a racer's controller asks of a ladder: whether it can be used, where its line is
 * nearest and which way it runs. The geometry is left to ObstacleLine, fed with the current
 * positions of the two end objects. Each query goes through HasLine first, so a missing end is
 * never dereferenced.
 */
#include "game/racer/LadderPlatform.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/racer/ObstacleLine.h"

namespace quorvex {

void LadderPlatform::DescribeFields(qv::FieldTableBuilder<LadderPlatform>& b) {
    b.Name("LadderPlatform");
    PlatformBase::DescribeBaseFields(b);
    b.Field("startPosition", &LadderPlatform::startPosition)
        .Field("finishPosition", &LadderPlatform::finishPosition)
        .Field("ladderMultiplier", &LadderPlatform::ladderMultiplier);
}

bool LadderPlatform::HasLine() const {
    // The null tests come first, so positions are read only when both ends exist.
    const bool ok = startPosition && finishPosition &&
                    !ObstacleLine::IsDegenerate(startPosition->GetTransform().Position(),
                                                finishPosition->GetTransform().Position());
    if (!ok && !reported) {
        reported = true;
        qv::Log::Warning("Ladder '" + GetGameObject().Path() +
                         "': needs a start and a finish object apart from each other; no racer can "
                         "catch it");
    }
    return ok;
}

bool LadderPlatform::IsUsable() const {
    if (!HasLine())
        return false;
    // NaN already fails the comparison, but infinity passes it and needs isfinite: its reciprocal
    // is 0, and infinity times 0 on leaving would turn the speed multiplier into NaN.
    if (ladderMultiplier > 0.0f && std::isfinite(ladderMultiplier))
        return true;
    if (!reportedFactor) {
        reportedFactor = true;
        qv::Log::Warning("Ladder '" + GetGameObject().Path() + "': ladderMultiplier " +
                         std::to_string(ladderMultiplier) + " is not above 0; no racer can catch it");
    }
    return false;
}

glm::vec3 LadderPlatform::GetClosestPoint(const glm::vec3& target) const {
    // A caller that subtracts this result from its own position gets length 0, below the catch
    // distance in StartLadder.
    if (!HasLine())
        return target;
    return ObstacleLine::ClosestPoint(startPosition->GetTransform().Position(),
                                      finishPosition->GetTransform().Position(), target);
}

glm::vec3 LadderPlatform::GetLadderDirection() const {
    if (!HasLine())
        return {1.0f, 0.0f, 0.0f};
    return ObstacleLine::Direction(startPosition->GetTransform().Position(),
                                   finishPosition->GetTransform().Position());
}

}  // namespace quorvex
