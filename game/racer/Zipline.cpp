/*
 * Describes a zipline as the line between two placed objects and answers the geometric questions a
 * ride asks of it. Callers check IsUsable before riding; the geometry methods fall back to fixed
 * answers when an end is missing, so they can be called without that check.
 */
#include "game/racer/Zipline.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "game/racer/ObstacleLine.h"

namespace quorvex {

void Zipline::DescribeFields(qv::FieldTableBuilder<Zipline>& b) {
    b.Name("Zipline");
    PlatformBase::DescribeBaseFields(b);
    b.Field("startPosition", &Zipline::startPosition)
        .Field("finishPosition", &Zipline::finishPosition)
        .Field("speedMultiplier", &Zipline::speedMultiplier);
}

// Called again on each attempt to catch the line, hence the mutable flags that limit each warning
// to one. The line is tested first, so a bad factor is reported only once the line itself is in
// order.
bool Zipline::IsUsable() const {
    const bool line = startPosition && finishPosition &&
                      !ObstacleLine::IsDegenerate(startPosition->GetTransform().Position(),
                                                  finishPosition->GetTransform().Position());
    if (!line) {
        if (!reportedLine) {
            reportedLine = true;
            qv::Log::Warning("Zipline '" + GetGameObject().Path() +
                             "': needs a start and a finish object apart from each other; no racer can "
                             "ride it");
        }
        return false;
    }
    // NaN fails the comparison and infinity fails isfinite. Zero must be refused because the ride
    // time is a distance divided by speed times this factor.
    if (speedMultiplier > 0.0f && std::isfinite(speedMultiplier))
        return true;
    if (!reportedFactor) {
        reportedFactor = true;
        qv::Log::Warning("Zipline '" + GetGameObject().Path() + "': speedMultiplier " +
                         std::to_string(speedMultiplier) + " is not above 0; no racer can ride it");
    }
    return false;
}

glm::vec3 Zipline::GetClosestPoint(const glm::vec3& target) const {
    if (!startPosition || !finishPosition)
        return target;
    return ObstacleLine::ClosestPoint(startPosition->GetTransform().Position(),
                                      finishPosition->GetTransform().Position(), target);
}

glm::vec3 Zipline::GetZiplineDirection() const {
    if (!startPosition || !finishPosition)
        return {1.0f, 0.0f, 0.0f};
    glm::vec3 d = ObstacleLine::Direction(startPosition->GetTransform().Position(),
                                          finishPosition->GetTransform().Position());
    // Flattened after normalizing and not rescaled, so a line running into depth gives a shorter
    // vector: (0.6, 0, 0.8) becomes (0.6, 0, 0).
    d.z = 0.0f;
    return d;
}

glm::vec3 Zipline::GetFinishPosition() const {
    return finishPosition ? finishPosition->GetTransform().Position() : GetTransform().Position();
}

}  // namespace quorvex
