#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/PlatformBase.h"

namespace qv {
class RigidBody;
}

namespace quorvex {

class PlayerController;
class RopeSpawn;

/// One segment of a hanging rope (and, once per rope, the hidden placeholder whose identity all
/// segments share as their `parentRope`). The segments are copies of the spawner's segment
/// template (RopeSpawn); each carries its rigid body, a trigger volume on layer 4 (Rope) and the
/// values a racer takes when it catches the rope here: `ropeMultiplier`, `exitForce` and the base's
/// `exitDirection` and `disabledXVelocity`.
///
/// The trigger handler calls RopeControl::StartRope(touched->GetClosestRope(racer)) when the
/// racer's volume enters a segment's.
class Rope : public PlatformBase {
    QV_COMPONENT(Rope)
  public:
    /// Impulse (N·s) given to a racer leaving the rope.
    glm::vec3 exitForce{10.0f, 16.0f, 0.0f};
    /// The placeholder rope this segment belongs to (set by the spawner); the racer's
    /// `lastPlatform` while and after climbing. Null on the placeholder itself.
    qv::Ref<Rope> parentRope;
    /// Climbing speed factor (the racer climbs at up to `moveSpeed` × this).
    float ropeMultiplier = 0.5f;
    /// The spawner above (found at creation).
    qv::Ref<RopeSpawn> ropeManager;
    /// This segment's body (found at creation; none on the placeholder).
    qv::Ref<qv::RigidBody> rigid;

    /// "exitForce", "ropeMultiplier" and the base fields.
    static void DescribeFields(qv::FieldTableBuilder<Rope>& b);

    /// Finds its own body and the spawner above it.
    void Awake() override;

    /// The segment of this rope (the spawner's `rigids`) whose body is nearest to `player`'s
    /// position, the first of equally near ones; null when `player` is null, there is no spawner or
    /// the rope has no segments.
    Rope* GetClosestRope(const PlayerController* player) const;
    /// Pushes a resting segment: adds `forceDirection` × 500 (newtons, continuous) to its body, only
    /// when the segment moves at no more than 1.5 units/s. Nothing without a body.
    void AddForce(const glm::vec3& forceDirection);
};

}  // namespace quorvex
