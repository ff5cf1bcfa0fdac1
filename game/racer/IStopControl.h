#pragma once

namespace quorvex {

/// An obstacle controller on the racer that a full reset must be able to halt
/// (PlayerController::ResetPlayer calls StopControl on every one found on the racer's root).
/// Implemented by the pole, rope, swing, zipline and ramp controllers.
class IStopControl {
  public:
    virtual ~IStopControl() = default;
    /// Stops every routine of the controller, so that nothing keeps moving the racer after a reset
    /// (finish, elimination). Must be safe to call when the controller is idle, and more than once.
    /// Runs while the racer is being reset: do not call back into PlayerController::ResetPlayer.
    virtual void StopControl() = 0;
};

}  // namespace quorvex
