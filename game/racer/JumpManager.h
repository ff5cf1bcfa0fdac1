#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/TrampolineJumpType.h"

namespace quorvex {

class PlayerController;

/// The racer's tap handler as the racer template names it: what a tap does in each state (a jump
/// from the ground, the one extra jump in the air, a wall jump away from the wall, letting go of a
/// ladder, pole, rope, swing or zipline), and the trampoline and swing launches. The rules
/// themselves live in the racer's motion (RacerMotion); these operations forward to it, as does
/// PlayerController::Jump, so every caller obeys the same rules.
/// Sits on the racer's root with PlayerController; finds it there when it wakes.
class JumpManager : public qv::Component {
    QV_COMPONENT(JumpManager)
  public:
    /// The racer on the same object (found in Awake).
    qv::Ref<PlayerController> control;

    /// Finds the racer on the same object.
    void Awake() override;

    /// A tap (RacerMotion::Jump): true when it was taken. Prefer PlayerController::Jump, which also
    /// refuses taps after the last lap. False without a racer.
    bool Jump();
    /// A plain jump with impulse `power` upward (RacerMotion::NormalJump).
    void NormalJump(float power);
    /// A trampoline launch (RacerMotion::TrampolineJump).
    void TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType);
    /// Leaving a swing (RacerMotion::SwingJump).
    void SwingJump(const glm::vec3& force);
    /// The same as SwingJump (no caller in the game flow).
    void RopeJump(const glm::vec3& force) { SwingJump(force); }
};

}  // namespace quorvex
