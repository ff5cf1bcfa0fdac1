#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

class Swing;

/// Turns a swing's arm back and forth about z between the z angles of `startEular` and
/// `finishEular`, and the hanging part (the Swing below) a little further at each end. Switched
/// off in the piece until the first racer touches the swing (Swing::StartSwing switches it on);
/// from then on it swings for good.
///
/// The turn runs once per frame after rendering (qv::EndOfFrame) with the frame's scaled time, so
/// it stands still while the time scale is 0 or the app is paused. Angles are read from this
/// object's local z angle brought into (−180, 180].
class SwingRotate : public qv::Component {
    QV_COMPONENT(SwingRotate)
  public:
    /// Only the z angles are used: the two turning points (degrees). `startEular`.z must be the
    /// larger one (the arm turns toward it while `startDirection` is +1). Only the rotator's own z
    /// angle is ever written: its x and y angles (a swing turned to face −x) are kept.
    glm::vec3 startEular{0.0f, 0.0f, 25.0f};
    glm::vec3 finishEular{0.0f, 0.0f, -25.0f};
    /// Angular speed scale (degrees per second) applied to the speed curve.
    float speed = 60.0f;
    /// Speed profile over the normalized angle (this z ÷ `startEular`.z, so −1..1 for a symmetric
    /// swing): a flat list of (position, factor) pairs in rising position order, evaluated linearly
    /// between them and held flat beyond the ends. Empty: factor 1 everywhere. Keep every factor
    /// above 0: the swing must reach each turning point.
    std::vector<float> speedCurve;
    /// Current turning sense: +1 toward `startEular`.z, −1 toward `finishEular`.z.
    int startDirection = 1;
    /// The turning point being swung toward (degrees).
    float targetAngle = 0.0f;
    /// The angular speed of the last frame (degrees per second).
    float swingSpeed = 0.0f;
    /// The app is paused (the swing waits).
    bool isPaused = false;
    /// The hanging part below (found when first switched on).
    qv::Ref<Swing> swingPart;
    /// How many degrees further than the arm the hanging part swings at each end.
    float SwingAngleOffset = 12.0f;

    /// "startEular", "finishEular", "speed", "speedCurve", "startDirection", "SwingAngleOffset".
    static void DescribeFields(qv::FieldTableBuilder<SwingRotate>& b);

    /// When first switched on: finds the hanging part, picks the first turning point from
    /// `startDirection` and starts swinging.
    void Start() override;
    /// Remembers whether the app is paused.
    void OnApplicationPause(bool pauseStatus) override { isPaused = pauseStatus; }

    /// Turns the hanging part for an arm angle of `zangle`: its local angles become
    /// (0, 0, zangle ÷ |targetAngle| × (|targetAngle| + SwingAngleOffset)); with a target of 0,
    /// just `zangle`.
    void UpdateSwingAngle(float zangle);
    /// The speed curve's factor at `position` (see `speedCurve`).
    float EvaluateSpeedCurve(float position) const;
    /// Sets this object's local z angle to `zangle` (degrees), keeping its x and y angles.
    void SetArmAngle(float zangle);
    /// This object's local z angle in (−180, 180].
    float CurrentAngle() const;
    /// An angle in degrees brought into (−180, 180].
    static float NormalizeAngle(float degrees);

  private:
    qv::Routine Rotate();
    qv::Routine WaitFrame();
};

}  // namespace quorvex
