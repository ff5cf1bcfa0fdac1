#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/racer/IStopControl.h"

namespace quorvex {

class PlayerController;
class Zipline;

/// The racer's zipline controller (on the racer's root beside PlayerController). Catches a racer
/// that falls onto a zipline's line, lets PlayerController's physics step carry it along the line
/// (OnZipline: velocity = line direction × `moveSpeed` × speed multiplier, no gravity), and ends
/// the ride with a small hop at the end of the line or on a tap.
///
/// The ride's length is timed on the racer clock (RacerClock) and checked once per physics step,
/// so the ride ends after the same number of physics steps at every frame rate.
class ZiplineControl : public qv::Component, public IStopControl {
    QV_COMPONENT(ZiplineControl)
  public:
    /// Upward impulse (N·s) of the hop at the end of a ride.
    static constexpr float HopImpulse = 3.5f;

    /// The racer (found on the same object at creation).
    qv::Ref<PlayerController> control;
    /// Speed factor of the line being ridden, divided out again at the end.
    float multiplier = 1.0f;
    /// Height of the racer's feet relative to the line while riding (designer-set on the racer
    /// template).
    float Offset = -0.1f;

    /// "Offset".
    static void DescribeFields(qv::FieldTableBuilder<ZiplineControl>& b);

    /// Finds the racer on the same object.
    void Awake() override;

    /// Attach (the trigger handler calls it on every physics step the racer's volume is inside the
    /// zipline's while the racer is not OnZipline; `canInteraction` is not consulted). Refused,
    /// with nothing changed, when `zipline` is null or broken (IsUsable), it is the racer's
    /// `lastPlatform`, the racer is below the line, more than 1 from it, or still rising. On
    /// success: an applied area force removed and the speed multiplier × the line's factor; state
    /// OnZipline; move direction = the line direction; visual root turned to (0, 15, 0) riding
    /// right or (0, −165, 0) riding left; "OnZipline" true, "isJumped" false; `lastPlatform` = the
    /// zipline; the ride timed for the distance to the finish; the racer put `Offset` above the
    /// nearest point of the line; the visual root back to local zero; zipline sparks on. Returns
    /// true when the racer attached.
    bool StartZipline(Zipline* zipline);
    /// Ends the ride early on a tap (the same ending as at the end of the line). Does nothing
    /// unless the racer is OnZipline.
    void JumpOnZipline();
    /// Stops the ride's timer (the racer's reset). Safe when idle.
    void StopControl() override;

  private:
    qv::Routine ZiplineExit(double rideTime);
    /// The end of a ride: sparks off, the line's factor divided out, the hop, move direction back
    /// to ±x, "OnZipline" and "isJumped" false, state OnAir, depth offset restored, z = 0.
    void EndRide();
};

}  // namespace quorvex
