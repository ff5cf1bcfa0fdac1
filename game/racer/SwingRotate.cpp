/*
 * Swings an object's local z angle between two turning points with an endless coroutine, and turns
 * the Swing part below it by a scaled angle. Start checks the fields, picks the first target and
 * launches Rotate, which reads the angle back from the transform each frame, takes a speed from
 * the curve, writes both angles and waits. The direction sign and the target angle must always
 * change together, because the arrival test combines them.
 */
#include "game/racer/SwingRotate.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/racer/Swing.h"

namespace quorvex {

void SwingRotate::DescribeFields(qv::FieldTableBuilder<SwingRotate>& b) {
    b.Name("SwingRotate")
        .Field("startEular", &SwingRotate::startEular)
        .Field("finishEular", &SwingRotate::finishEular)
        .Field("speed", &SwingRotate::speed)
        .Field("speedCurve", &SwingRotate::speedCurve)
        .Field("startDirection", &SwingRotate::startDirection)
        .Field("SwingAngleOffset", &SwingRotate::SwingAngleOffset);
}

float SwingRotate::NormalizeAngle(float degrees) {
    if (!std::isfinite(degrees))
        return 0.0f;
    // The remainder keeps its sign and stays within one turn, so a single correction is enough:
    // 335 becomes -25, -190 becomes 170, and -180 becomes 180.
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180.0f)
        a += 360.0f;
    else if (a > 180.0f)
        a -= 360.0f;
    return a;
}

float SwingRotate::CurrentAngle() const {
    return NormalizeAngle(GetTransform().LocalEulerAngles().z);
}

float SwingRotate::EvaluateSpeedCurve(float position) const {
    const std::size_t keys = speedCurve.size() / 2;
    if (keys == 0)
        return 1.0f;
    auto at = [this](std::size_t i) { return speedCurve[2 * i]; };
    auto value = [this](std::size_t i) { return speedCurve[2 * i + 1]; };
    if (position <= at(0))
        return value(0);
    // The position is already known to lie above the previous key, so the first key at or beyond
    // it closes the segment. With pairs (0, 1) and (1, 0.2), position 0.5 gives 1 - 0.8 * 0.5 =
    // 0.6.
    for (std::size_t i = 1; i < keys; ++i) {
        if (position <= at(i)) {
            const float span = at(i) - at(i - 1);
            const float t = span > 0.0f ? (position - at(i - 1)) / span : 1.0f;
            return value(i - 1) + (value(i) - value(i - 1)) * t;
        }
    }
    return value(keys - 1);
}

void SwingRotate::SetArmAngle(float zangle) {
    // Only the swinging angle changes: a rotator turned about its vertical axis (a swing that faces
    // the other way) keeps that turn.
    glm::vec3 angles = GetTransform().LocalEulerAngles();
    angles.z = zangle;
    GetTransform().SetLocalEulerAngles(angles);
}

void SwingRotate::UpdateSwingAngle(float zangle) {
    Swing* part = swingPart.Get();
    if (!part)
        return;
    // With a target of 25 or -25 and an offset of 12, an arm angle of 10 gives 14.8 and one of -25
    // gives -37. A target near 0 would make the division blow up, so the arm angle is then used as
    // it is.
    const float reach = std::fabs(targetAngle);
    const float angle = reach > 1e-6f ? zangle / reach * (reach + SwingAngleOffset) : zangle;
    part->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void SwingRotate::Start() {
    swingPart = GetGameObject().GetComponentInChildren<Swing>(true);
    const std::string where = "Swing '" + GetGameObject().Path() + "'";
    if (!swingPart)
        qv::Log::Warning(where + ": no Swing below the rotator; only the arm turns");
    if (!(startEular.z > finishEular.z))
        qv::Log::Warning(where + ": startEular.z (" + std::to_string(startEular.z) +
                         ") should be above finishEular.z (" + std::to_string(finishEular.z) +
                         "); the swing jumps between its turning points");
    if (speedCurve.size() % 2 != 0)
        qv::Log::Warning(where + ": speedCurve has an odd number of values; the last one is ignored");
    if (!(speed > 0.0f))
        qv::Log::Warning(where + ": speed " + std::to_string(speed) + " is not above 0; it cannot swing");
    for (std::size_t i = 1; i < speedCurve.size(); i += 2)
        if (!(speedCurve[i] > 0.0f)) {
            qv::Log::Warning(where + ": speedCurve has a factor of " + std::to_string(speedCurve[i]) +
                             "; the swing may stop short of a turning point");
            break;
        }
    // The value multiplies both the step and the arrival test, so it has to be a pure sign: 0
    // becomes 1 and -3 becomes -1. This must come before the first target is chosen.
    if (startDirection != 1 && startDirection != -1) {
        qv::Log::Warning(where + ": startDirection " + std::to_string(startDirection) +
                         " is not 1 or -1; using " + (startDirection < 0 ? "-1" : "1"));
        startDirection = startDirection < 0 ? -1 : 1;
    }
    targetAngle = startDirection == 1 ? startEular.z : finishEular.z;
    StartRoutine(Rotate());
}

qv::Routine SwingRotate::WaitFrame() {
    // Waits for at least one frame end, then for more while paused, so the caller takes no step
    // during a pause.
    co_await qv::EndOfFrame{};
    while (isPaused)
        co_await qv::EndOfFrame{};
}

qv::Routine SwingRotate::Rotate() {
    for (;;) {
        // Multiplying by the direction lets one test serve both ways: heading for -25, an angle of
        // -26 gives (-1) * (-1) = 1, which is past the target. Standing exactly on the target does
        // not count as past.
        bool passed = (CurrentAngle() - targetAngle) * float(startDirection) > 0.0f;
        while (!passed) {
            const float z = CurrentAngle();
            const float position = startEular.z != 0.0f ? z / startEular.z : 0.0f;
            swingSpeed = EvaluateSpeedCurve(position) * speed;
            // Tests the angle from before this frame's step, so the arm runs beyond the target
            // before the loop ends.
            passed = (z - targetAngle) * float(startDirection) > 0.0f;
            const float turned = z + float(startDirection) * swingSpeed * qv::Time::DeltaTime();
            SetArmAngle(turned);
            UpdateSwingAngle(turned);
            co_await WaitFrame();
        }
        co_await WaitFrame();
        // Snapping back to the exact turning point keeps the overshoot, which depends on frame
        // time, from carrying into the next half swing.
        SetArmAngle(targetAngle);
        UpdateSwingAngle(targetAngle);
        startDirection = -startDirection;
        // Exact comparison works because the target is assigned as a plain copy of one of these
        // two values.
        targetAngle = targetAngle == finishEular.z ? startEular.z : finishEular.z;
    }
}

}  // namespace quorvex
