#pragma once

namespace quorvex {

/// The clock every racer timestamp is taken from (jumps, wall-slide start, drive suspension) and
/// compared against. It reads the game time at which the physical state of the world stands: the
/// number of physics steps already taken times the step length. Between two physics steps it does
/// not move, however many frames are drawn; during a step (FixedUpdate, fixed-step routines and
/// the trigger callbacks) it reads the time before that step.
///
/// Why not the frame's game time: a tap, a landing test or a wall test taken in a frame would then
/// see a different "now" at 30 and at 144 frames per second for the same physical state, and
/// the ride would depend on the frame rate. With this clock, code that runs once per frame and
/// code that runs once per physics step agree on the time of the state they look at.
///
/// Obstacle code that stores or compares racer times uses it too (not qv::Time::GameTime()).
class RacerClock {
  public:
    RacerClock() = delete;
    /// Seconds of scaled game time of the current physical state (see the class comment). Main
    /// thread only; 0 before the first physics step.
    static double Now();
};

}  // namespace quorvex
