#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/PlatformBase.h"

namespace quorvex {

/// A sliding platform as the levels carry it. Its fields are level data kept so that levels load
/// with every value they were authored with; no racer code reads them, and the component does
/// nothing by itself.
class SlidePlatform : public PlatformBase {
    QV_COMPONENT(SlidePlatform)
  public:
    float slidSpeedPower = 0.0f;
    bool useDistancePower = false;
    float distancePower = 1.0f;
    float enterRange = 0.5f;
    /// Authored points of the slide's path.
    std::vector<glm::vec3> jumpPath;
    qv::Ref<qv::GameObject> distanceStartTransform;
    qv::Ref<qv::GameObject> distanceFinishTransform;

    /// Designer fields (the base's and the ones above, under their own names).
    static void DescribeFields(qv::FieldTableBuilder<SlidePlatform>& b);
};

}  // namespace quorvex
