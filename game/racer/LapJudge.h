#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"

namespace quorvex {

class LevelFinish;
class PlayerController;

/// Decides who crossed the finish line first when several racers cross it in one physics step.
///
/// The physics dispatches its trigger callbacks after the step in a fixed order (by collider
/// creation, so by racer), which would let the racer listed first win every dead heat. So a racer
/// that crosses the line only reports the crossing here, with where along the step's motion its
/// trigger volume met the line (0 = at the start of the step, 1 = at its end). Once every callback
/// of the step has run (qv::PhysicsWorld::StepDispatched) the racers complete their laps
/// (PlayerController::CompleteLap) in crossing order: the earliest crossing point first. Crossings at
/// exactly the same point are put in an order drawn from the engine random, so no racer wins exact
/// ties by its place in the list; the draw is seeded like every other, so a seeded race repeats.
///
/// A racer whose race ended through an earlier crossing of the same step (eliminated) does not
/// complete its lap. Without a physics world, or without a line (tests counting laps by hand), the
/// lap completes at once. Main thread only; nothing here throws.
class LapJudge {
  public:
    struct Crossing {
        qv::Ref<PlayerController> racer;
        float fraction = 0.0f;  ///< 0..1 along the step's motion
    };

    /// `racer` crossed `line` in the physics step being dispatched; its lap completes once the
    /// step's callbacks have all run, in crossing order (at once without physics or line).
    static void Report(PlayerController& racer, const LevelFinish* line);
    /// Where along the last step's motion the racer's trigger volume reached the line's volume
    /// (their faces along the line's finishDirection): 0 = at the start of the step, 1 = at its
    /// end, clamped to 0..1. From the racer's velocity (the step moved it by velocity × dt) and
    /// the volumes' bounds as the physics last saw them; 1 when the racer does not move along the
    /// line or a volume is not simulated.
    static float CrossingFraction(const PlayerController& racer, const LevelFinish& line, float dt);
    /// `crossings` in the order their laps complete: by fraction, exact ties in a random order.
    static std::vector<Crossing> Order(std::vector<Crossing> crossings);
    /// Crossings waiting for the end of the step being dispatched.
    static std::size_t Pending();
};

}  // namespace quorvex
