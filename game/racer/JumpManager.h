#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/TrampolineJumpType.h"

namespace quorvex {

class PlayerController;
class SwingControl;
class RopeControl;
class PoleControl;
class LadderControl;
class ZiplineControl;
class RampControl;

/// Turns a tap into motion. What a tap does depends on the racer's state: a jump from the ground,
/// the one extra jump in the air, a wall jump away from the wall, or letting go of a ladder, pole,
/// rope, swing or zipline. Also performs trampoline and swing launches. The human racer's tap and
/// the opponent brain both arrive through PlayerController::Jump, so both obey the same rules.
/// Sits on the racer's root with PlayerController; finds its partners there when it wakes.
///
/// The obstacle controllers it lets go of on a tap: LadderControl::ExitLadder(),
/// SwingControl::ExitSwing() then SwingJump(SwingControl::GetExitForce()), RopeControl::ExitRope(),
/// PoleControl::JumpOnPole(), ZiplineControl::JumpOnZipline().
class JumpManager : public qv::Component {
    QV_COMPONENT(JumpManager)
  public:
    qv::Ref<PlayerController> control;
    qv::Ref<SwingControl> swingControl;
    qv::Ref<RopeControl> ropeControl;
    qv::Ref<PoleControl> poleControl;
    qv::Ref<LadderControl> ladderControl;
    qv::Ref<ZiplineControl> ziplineControl;
    qv::Ref<RampControl> rampcontrol;
    /// Kept for template compatibility; nothing reads it.
    bool IsOnWallJump = false;

    /// Finds the racer and its obstacle controllers on the same object.
    void Awake() override;

    /// A tap. Returns true when it was taken (something happened or was meant to: a jump, letting
    /// go, a tap on a ramp that ignores taps), false when refused (not racing; in the air without
    /// an extra jump; under an area force in the air or within 1.1 s of the last jump; against a
    /// wall within 0.25 s of the last jump). Call through PlayerController::Jump, which also
    /// refuses taps after the last lap.
    bool Jump();
    /// A plain jump with impulse `power` upward; in the air (extra jump not used) it uses up the
    /// extra jump with the turn-round animation and the jump effect, else "Jump Start".
    void NomalJump(float power);
    /// A trampoline launch with impulse `force` and the trick animation of `jumpType`. Ignored
    /// within 0.2 s of the last jump (a trampoline touched twice launches once). The extra jump is
    /// used up; an applied area force is removed.
    void TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType);
    /// Leaving a swing: velocity 0, impulse `force`, jump time updated, "Jump Start" from 0.
    void SwingJump(const glm::vec3& force);
    /// The same as SwingJump (no caller in the game flow).
    void RopeJump(const glm::vec3& force) { SwingJump(force); }
};

}  // namespace quorvex
