#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class RigidBody;
}

namespace quorvex {

class Rope;

/// Builds a hanging rope before its first frame: a chain of segment copies hung from the child
/// "rope_platform" down to `ropeFinishPosition`, each a rigid body joined to the one above by a
/// ball joint (qv::CharacterJoint), the top one fixed. Then sets the rope swinging with a push on
/// its last segment. Piece: assets/Prefabs/Pieces/Rope.json (docs/racer-obstacles.md).
///
/// Object layout below the spawner: "rope_platform" (the anchor point), the end object named by
/// `ropeFinishPosition`, and one placeholder object with a Rope component (the rope's identity; its
/// child "Mesh", if any, is switched off). Segments are created under the spawner. A segment's
/// "mesh" is its child object named "Mesh": switched on for every segment.
///
/// The segment template is a template resource (`ropePrefab`, a resource path such as
/// "Prefabs/Pieces/RopeSegment"): its root must carry a RigidBody, a Rope and, for every segment
/// but the first, a CharacterJoint whose `anchor` is the segment's top end.
class RopeSpawn : public qv::Component {
    QV_COMPONENT(RopeSpawn)
  public:
    /// Segment spacing before the template's y scale.
    static constexpr float SegmentLength = 1.5f;
    /// Longest rope built, in segments; longer ropes are cut there (with a warning).
    static constexpr int MaxSegments = 128;

    /// Length of the rope: distance from "rope_platform" to `ropeFinishPosition` (computed).
    float ropeDistance = 0.0f;
    /// Far end of the rope (designer-set), a child of the spawner.
    qv::Ref<qv::GameObject> ropeFinishPosition;
    /// Resource path of the segment template (designer-set).
    std::string ropePrefab;
    /// The spawned segments' bodies, top first.
    std::vector<qv::Ref<qv::RigidBody>> rigids;
    /// Local position of the child "rope_platform" (computed).
    glm::vec3 startPosition{0.0f};
    /// The hidden placeholder rope below the spawner: the parent identity of every segment.
    qv::Ref<Rope> rope;

    /// "ropeFinishPosition", "ropePrefab".
    static void DescribeFields(qv::FieldTableBuilder<RopeSpawn>& b);

    /// Builds the rope (once; see the class comment). Faults (no "rope_platform", no end object, a
    /// template that does not load or lacks a RigidBody or Rope) are logged; what can be built is.
    void Start() override;

    /// Number of segments a rope of length `distance` gets: ⌊distance ÷ 1.5⌋ + 1 (so a rope
    /// shorter than 1.5 is only its fixed anchor), at most MaxSegments.
    static int SegmentCount(float distance);
    /// First segment index whose drag is lowered, for `count` segments: count − 7 when count × 0.3
    /// exceeds 7, else ⌊count × 0.7⌋.
    static int DragFalloffStart(int count);

  private:
    void Build();
    bool built = false;
};

}  // namespace quorvex
