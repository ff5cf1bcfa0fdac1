#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/IStopControl.h"

namespace quorvex {

class PlayerController;
class PolePlatform;
class StateManager;

/// The racer's pole controller (on the racer's root beside PlayerController). Attaches the racer to
/// a pole, slides it down and lets it go at the foot or on a tap.
///
/// The slide runs once per physics step (a routine on qv::FixedStep, before the physics engine
/// steps): first the ground probe (StateManager::CheckGround), then the pole's downward force. A
/// continuous force must be added once per physics step, not once per drawn frame, or the slide
/// would be faster at high frame rates (forces added between two steps add up).
class PoleControl : public qv::Component, public IStopControl {
    QV_COMPONENT(PoleControl)
  public:
    /// The racer and its state machine (found on the same object at creation).
    qv::Ref<PlayerController> control;
    qv::Ref<StateManager> stateManager;
    /// Copies of the held pole's exitDirection, exitForce, downGravity and disabledXVelocity.
    glm::vec3 exitDirection{1.0f, 0.0f, 0.0f};
    glm::vec3 exitForce{0.0f};
    float downSpeed = 0.0f;
    bool moveForceState = false;

    /// Finds the racer and its state machine on the same object.
    void Awake() override;

    /// Attach (the trigger handler calls it when the racer's volume enters the pole's while the
    /// racer is not OnPole). Refused, with nothing changed, when `pole` is null, `canInteraction`
    /// is off or the pole is the racer's `lastPlatform`. On success: the pole's values copied;
    /// "PoleType" = the pole's type, "OnPole" true; state OnPole; velocity 0; move direction
    /// (0, −1, 0); `lastPlatform` = the pole; an applied area force removed; the racer moved along
    /// x onto the pole's x; the slide starts (its first ground test at once). Returns true when the
    /// racer attached.
    bool StartPole(PolePlatform* pole);
    /// Let go on a tap: slide stopped; "isJumped" true, "OnPole" false; velocity 0; move direction
    /// = the pole's exit direction; state OnAir; z = 0; the exit force as an impulse; the forward
    /// drive suspended until landing when the pole disables x velocity; "Jump Start" from its
    /// middle. Does nothing unless the racer is OnPole.
    void JumpOnPole();
    /// Stops the slide (the racer's reset). Safe when idle.
    void StopControl() override;

  private:
    qv::Routine MoveOnPole();
    /// One step of the slide; true when the racer reached the ground and left the pole.
    bool SlideStep();
};

}  // namespace quorvex
