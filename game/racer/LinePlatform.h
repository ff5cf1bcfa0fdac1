#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/PlatformBase.h"

namespace quorvex {

/// Base of an obstacle that is a line between two designer-set end objects which the racer rides
/// along (ladder, zipline). Not placed on its own: a derived type declares QV_COMPONENT and a
/// DescribeFields that starts with `LinePlatform::DescribeLineFields(b);`.
class LinePlatform : public PlatformBase {
  public:
    /// One end of the line (designer-set); its world position is read each time.
    qv::Ref<qv::GameObject> startPosition;
    /// The other end; the racer rides toward it.
    qv::Ref<qv::GameObject> finishPosition;

    /// Adds the base fields, "startPosition" and "finishPosition" to a derived type's field table.
    template <class T>
    static void DescribeLineFields(qv::FieldTableBuilder<T>& b) {
        PlatformBase::DescribeBaseFields(b);
        b.Field("startPosition", &LinePlatform::startPosition)
            .Field("finishPosition", &LinePlatform::finishPosition);
    }

  protected:
    /// True when both end objects exist (they may still coincide).
    bool HasEnds() const { return startPosition && finishPosition; }
    /// True when both ends exist and are apart; otherwise logs once per obstacle
    /// "<kind> '<path>': needs a start and a finish object apart from each other; no racer can
    /// <verb> it" and false.
    bool CheckLine(const char* kind, const char* verb) const;
    /// True when `factor` (the designer field `field`) is finite and above 0; otherwise logs once per
    /// obstacle and false. A factor of 0 or less would stop the racer or divide by zero on leaving.
    bool CheckFactor(const char* kind, const char* field, float factor, const char* verb) const;
    /// World positions of the two ends; only call when HasEnds().
    glm::vec3 StartPoint() const { return startPosition->GetTransform().Position(); }
    glm::vec3 FinishPoint() const { return finishPosition->GetTransform().Position(); }

  private:
    mutable bool reportedLine = false;
    mutable bool reportedFactor = false;
};

}  // namespace quorvex
