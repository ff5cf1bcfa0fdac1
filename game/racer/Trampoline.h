#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "game/racer/PlatformBase.h"
#include "game/racer/TrampolineJumpType.h"

namespace quorvex {

/// A launcher: a racer whose trigger volume enters it (more than 0.1 s after its last jump) is
/// launched with the impulse GetJumpDirection() and plays the trick GetJumpType() (TriggerManager
/// and PlayerController::TrampolineJump). With `disabledXVelocity` the racer first stops, takes the
/// side of the launch as its move direction (GetMoveDirection) and flies the arc with its forward
/// drive suspended until it lands.
///
/// Template piece: assets/Prefabs/Pieces/Trampoline.json (docs/racer-triggers.md).
class Trampoline : public PlatformBase {
    QV_COMPONENT(Trampoline)
  public:
    /// The tricks, by the values the levels write ("Random", "Normal", "TrunRound", "BcakFlip",
    /// "Fly", "OneHand").
    using JumpType = TrampolineJumpType;

    /// Launch strength: the impulse is `jumpDirection` × `jumpPower` (N·s; the racer's velocity
    /// changes by impulse ÷ its mass).
    int jumpPower = 0;
    /// Launch direction (not normalized: its length scales the impulse too).
    glm::vec3 jumpDirection{0.0f, 1.0f, 0.0f};
    /// The trick every launch plays, or Random to draw one from `JumpTypeWeight` at each launch.
    JumpType curJumpType = JumpType::Normal;
    /// Weight of each trick by its value: index 0 Normal, 1 TrunRound, 2 BcakFlip, 3 Fly, 4 OneHand.
    /// Only read when `curJumpType` is Random.
    std::vector<int> JumpTypeWeight;

    /// Designer fields (the base's, "jumpPower", "jumpDirection", "curJumpType", "JumpTypeWeight").
    static void DescribeFields(qv::FieldTableBuilder<Trampoline>& b);

    /// The launch impulse: `jumpDirection` × `jumpPower`.
    glm::vec3 GetJumpDirection() const;
    /// The move direction of a launched racer when the trampoline disables x velocity: (−1, 0, 0)
    /// when `jumpDirection`.x < 0, else (1, 0, 0).
    glm::vec3 GetMoveDirection() const;
    /// The trick to play: `curJumpType` unless it is Random; for Random, a draw from qv::Random over
    /// the weights (an integer r uniform in [0, sum), the first index i whose running weight exceeds
    /// r). Normal when the weights sum to 0 or less (an empty list included) or the walk finds
    /// nothing. Each call to a Random trampoline draws once.
    JumpType GetJumpType() const;
};

}  // namespace quorvex
