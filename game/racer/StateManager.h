#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"
#include "game/shared/GameDefine.h"

namespace qv {
class RigidBody;
}

namespace quorvex {

class PlayerController;

/// Decides whether a free racer is on the ground, in the air, climbing up a wall or sliding down
/// one, by sweeping two thin boxes against the ground layers (traced as fans of five parallel rays
/// over each box, see docs/racer.md), and sets the movement state and the
/// animator parameters that select the rider's animation. While the racer is attached to an
/// obstacle (zipline, pole, ladder, rope, swing, ramp) it stands still; the obstacle controllers
/// enter and leave those states.
///
/// Sweeps (sizes derived from the racer's collision height 2.4 and radius 1.18), both from
/// `RayStartPos` + (0, 0.96, 0), oriented by this object's rotation, against `groundLayerMask`,
/// skipping the racer's own colliders and every trigger volume:
///  - ground: a flat box of half extents (0.9, 0, 0), 1.3 straight down;
///  - wall: a box of half extents (0, 0.1, 0), 1.68 along the move direction.
///
/// Runs once per frame of a running race (PlayerController's frame step) and, so that no physical
/// state goes unseen at low frame rates, also at the start of each physics step; repeating it on an
/// unchanged state changes nothing (docs/racer.md).
class StateManager : public qv::Component {
    QV_COMPONENT(StateManager)
  public:
    /// The racer on the same object (found at creation).
    qv::Ref<PlayerController> control;
    /// Origin of both sweeps (designer-set; the racer's root when unset).
    qv::Ref<qv::GameObject> RayStartPos;
    /// Layers that count as ground and walls (designer-set; layer 10 by default).
    int groundLayerMask = 1 << 10;
    /// Lowest vertical velocity since the last landing; picks the size of the landing smoke.
    float minYVel = 0.0f;

    static void DescribeFields(qv::FieldTableBuilder<StateManager>& b);

    /// Finds the racer on the same object.
    void Awake() override;

    /// One pass of the state machine (landing, wall contact, flight); see docs/racer.md for the
    /// exact rules. Does nothing without a racer or a body.
    void UpdatePlayerState();
    /// How far above `RayStartPos` both probes start, and how far each reaches (units).
    static constexpr float ProbeRaise = 0.4f * GameDefine::CollHeight;                  // 0.96
    static constexpr float GroundProbeDistance = 0.5f * GameDefine::CollHeight + 0.1f;  // 1.3
    static constexpr float WallProbeDistance = GameDefine::CollRadius + 0.5f;           // 1.68
    /// Half extents of the two probe segments in the racer's own axes: the ground one lies along
    /// the track, the wall one stands upright.
    static inline const glm::vec3 GroundProbeHalfExtents{0.9f, 0.0f, 0.0f};
    static inline const glm::vec3 WallProbeHalfExtents{0.0f, 0.1f, 0.0f};
    /// Where both probes of a pass start: `RayStartPos` (this object when unset) raised by
    /// ProbeRaise.
    glm::vec3 ProbeOrigin() const;
    /// One probe: the segment of half extent `halfSegment` (world axes) around `origin`, traced
    /// `distance` along the unit `direction` as a fan of five parallel rays against `mask`, skipping
    /// the colliders of `self` and below it and every trigger volume. True on a hit, with the
    /// nearest one in `nearest`. Needs an active physics world.
    static bool ProbeSegment(const glm::vec3& origin, const glm::vec3& halfSegment,
                             const glm::vec3& direction, float distance, qv::LayerMask mask,
                             const qv::GameObject* self, qv::RaycastHit& nearest);

    /// True when the vertical velocity is below 0.1 and ground lies within 1.3 below this object's
    /// position (the pole controller asks it to know when the racer reaches the ground).
    bool CheckGround() const;

  private:
    /// Everything a pass reads. A pass on an unchanged input changes nothing, so it is skipped (the
    /// frame pass and the next physics step's pass usually see the same state).
    struct Inputs {
        double now = -1.0;
        glm::vec3 position{0.0f}, velocity{0.0f}, moveDirection{0.0f};
        int state = -1;
        float lastJumpTime = 0.0f, lastJumpPlayTime = 0.0f;
        bool areaForce = false, wallTurns = false, inArea = false;
        bool operator==(const Inputs&) const = default;
    };
    Inputs ReadInputs() const;
    void Pass(PlayerController& racer, qv::RigidBody& body, GameDefine::PlayerState state);
    Inputs lastInputs;
};

}  // namespace quorvex
