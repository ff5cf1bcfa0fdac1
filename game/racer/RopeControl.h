#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/IStopControl.h"

namespace quorvex {

class PlayerController;
class Rope;

/// The racer's rope controller (on the racer's root beside PlayerController). Catches a rope
/// segment, climbs the swinging rope and lets go on a tap or in a RopeExit volume.
///
/// The climb runs once per frame after rendering (qv::EndOfFrame) with the frame's time: it moves
/// the racer's transform, which the physics picks up before the next step. Nothing in it adds
/// forces, so the number of frames between two physics steps does not change the climb.
class RopeControl : public qv::Component, public IStopControl {
    QV_COMPONENT(RopeControl)
  public:
    /// The racer (found on the same object at creation).
    qv::Ref<PlayerController> control;
    /// Copies of the caught segment's ropeMultiplier, exitDirection, exitForce and
    /// disabledXVelocity.
    float speedMultiplier = 1.0f;
    glm::vec3 exitDirection{1.0f, 0.0f, 0.0f};
    glm::vec3 exitForce{0.0f};
    bool moveForceState = false;
    /// The segment the racer holds (follows the racer as it climbs); null when not on a rope.
    qv::Ref<Rope> activeRope;
    /// Offset of the racer's feet from the rope, mirrored to the side the racer came from
    /// (designer-set on the racer template; only x and z are used).
    glm::vec3 ropeOffset{0.6f, 0.0f, 0.0f};

    /// "ropeOffset".
    static void DescribeFields(qv::FieldTableBuilder<RopeControl>& b);

    /// Finds the racer on the same object.
    void Awake() override;

    /// Attach to `rope`, the segment nearest to the racer (the trigger handler passes
    /// Rope::GetClosestRope). Refused, with nothing changed, when `rope` is null, `canInteraction`
    /// is off or the segment's parent rope is the racer's `lastPlatform`. On success: the segment
    /// pushed along the move direction (Rope::AddForce(moveDirection × 2)); its values copied;
    /// velocity 0; state OnRope; an applied area force removed; the extra jump used up; the racer
    /// moved along x to 0.3 past the segment, z = 0; "OnRope" true, "OnWall" and "OnGround" false;
    /// `lastPlatform` = the parent rope; the visual depth offset reduced; the rope animation speed
    /// set from the factor; the climb starts (its first step at once). Returns true when the racer
    /// attached.
    bool StartRope(Rope* rope);
    /// Let go (a tap, or a rope exit volume): climb stopped; "OnRope" false, "isJumped" true;
    /// "Jump Start" from its middle; velocity 0; move direction = the rope's exit direction; state
    /// OnAir; visual depth offset restored; the exit force as an impulse; the forward drive
    /// suspended until landing when the rope disables x velocity; animator speed 1. Does nothing
    /// unless the racer is OnRope.
    void ExitRope();
    /// Stops the climb and forgets the segment (the racer's reset). Safe when idle.
    void StopControl() override;

  private:
    qv::Routine UpdateRopePosition();
};

}  // namespace quorvex
