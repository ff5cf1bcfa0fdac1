#pragma once
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {
class GameObject;
}

namespace quorvex {

/// Marks the start point of a track: its position is where every racer's feet stand at the start,
/// its forward direction (+z of its transform) the direction they ride off in. Riding right (+x)
/// is the rotation (0, 90, 0); riding left (−x) is (0, −90, 0). The level's start reference
/// (`Level.startPostion`) points at this object; tools that ride a bare track template (the ride
/// tool, the benchmarks) find it with Find.
///
/// Template piece: assets/Prefabs/Pieces/Start.json (docs/levels.md). No fields.
class StartMarker : public qv::Component {
    QV_COMPONENT(StartMarker)
  public:
    /// No designer fields; the transform says everything.
    static void DescribeFields(qv::FieldTableBuilder<StartMarker>& b);

    /// World position of the marker: the racers' feet at the start.
    glm::vec3 GetStartPosition() const;
    /// The racers' start move direction: the marker's world forward, with float noise below 1e-4
    /// per component cut to 0 (a yaw of 90° leaves −4e-8 in z) and normalized again, so that a
    /// marker turned (0, 90, 0) gives exactly (1, 0, 0). A degenerate result gives (1, 0, 0).
    glm::vec3 GetStartDirection() const;

    /// The first StartMarker on `root` or below it (inactive objects included), or null.
    static StartMarker* Find(const qv::GameObject& root);

    /// Where a racer starts on a bare track template.
    struct StartPose {
        glm::vec3 position{0.0f};
        glm::vec3 direction{1.0f, 0.0f, 0.0f};
    };
    /// The pose of the first StartMarker under `track`; without one, the origin facing +x and one
    /// warning "<who>: track '<trackPath>' has no StartMarker; ..." (who: "Ride", "Preview").
    static StartPose StartPoseOf(const qv::GameObject& track, std::string_view who,
                                 std::string_view trackPath);
};

}  // namespace quorvex
