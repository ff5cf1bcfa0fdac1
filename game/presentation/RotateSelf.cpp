/*
 * Turns an object every frame, either smoothly or by jumping through a table of fixed angles.
 * Start derives the axis vector from the chosen direction and then, in stepped mode, builds the
 * table from that axis, so this order matters. Update reads the mode and speed afresh each frame,
 * but a later change of direction or step size shows only after SetDirection and
 * SetIntervalAngleVector3 have run again.
 */
#include "game/presentation/RotateSelf.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace quorvex {

const qv::EnumInfo& DescribeEnum(RotateSelf::RotateMode*) {
    static const qv::EnumInfo info{"RotateMode", {{"NoIntervalAngle", 1}, {"IntervalAngle", 2}}};
    return info;
}

const qv::EnumInfo& DescribeEnum(RotateSelf::RotateDirection*) {
    static const qv::EnumInfo info{"RotateDirection",
                                   {{"X_P", 1},
                                    {"Y_P", 2},
                                    {"Z_P", 3},
                                    {"X_N", 4},
                                    {"Y_N", 5},
                                    {"Z_N", 6},
                                    {"XY_P", 7},
                                    {"XZ_P", 8},
                                    {"YZ_P", 9},
                                    {"XY_N", 10},
                                    {"XZ_N", 11},
                                    {"YZ_N", 12}}};
    return info;
}

// Only the four settings are listed; the axis, the step table and the clock are worked out at run
// time.
void RotateSelf::DescribeFields(qv::FieldTableBuilder<RotateSelf>& b) {
    b.Name("RotateSelf")
        .Field("rotateMode", &RotateSelf::rotateMode)
        .Field("rotateDirection", &RotateSelf::rotateDirection)
        .Field("rotateSpeed", &RotateSelf::rotateSpeed)
        .Field("intervalAngle", &RotateSelf::intervalAngle);
}

// Two-axis directions are not unit length: XY_P has length √2. Update normalises the axis for
// smooth turning, while the step table uses it raw, so a 30° step about XY_P becomes the Euler
// angles (30, 30, 0).
void RotateSelf::SetDirection(RotateDirection direction) {
    switch (direction) {
        case RotateDirection::X_P:
            directionVector3 = {1, 0, 0};
            break;
        case RotateDirection::Y_P:
            directionVector3 = {0, 1, 0};
            break;
        case RotateDirection::Z_P:
            directionVector3 = {0, 0, 1};
            break;
        case RotateDirection::X_N:
            directionVector3 = {-1, 0, 0};
            break;
        case RotateDirection::Y_N:
            directionVector3 = {0, -1, 0};
            break;
        case RotateDirection::Z_N:
            directionVector3 = {0, 0, -1};
            break;
        case RotateDirection::XY_P:
            directionVector3 = {1, 1, 0};
            break;
        case RotateDirection::XZ_P:
            directionVector3 = {1, 0, 1};
            break;
        case RotateDirection::YZ_P:
            directionVector3 = {0, 1, 1};
            break;
        case RotateDirection::XY_N:
            directionVector3 = {-1, -1, 0};
            break;
        case RotateDirection::XZ_N:
            directionVector3 = {-1, 0, -1};
            break;
        case RotateDirection::YZ_N:
            directionVector3 = {0, -1, -1};
            break;
        default:
            directionVector3 = {0, 0, 0};
            break;
    }
}

void RotateSelf::SetIntervalAngleVector3() {
    // A repeated call replaces the old table instead of appending to it.
    intervalAngleVector3.clear();
    if (intervalAngle <= 0) {
        qv::Log::Warning("RotateSelf on '" + GetGameObject().Path() + "': intervalAngle " +
                         std::to_string(intervalAngle) + " is not a step; no steps");
        return;
    }
    // Integer division: 10 gives 36 entries from 0° to 350°, 100 gives only 0°, 100° and 200°, and
    // a step above 360 gives none.
    const int count = 360 / intervalAngle;
    for (int i = 0; i < count; ++i)
        intervalAngleVector3.push_back(directionVector3 * float(i * intervalAngle));
}

void RotateSelf::Start() {
    SetDirection(rotateDirection);
    if (rotateMode == RotateMode::IntervalAngle)
        SetIntervalAngleVector3();
}

void RotateSelf::Update() {
    const float dt = qv::Time::DeltaTime();
    if (rotateMode == RotateMode::NoIntervalAngle) {
        const float len = glm::length(directionVector3);
        // A zero axis cannot be normalised; dividing by its length would give NaNs.
        if (len < 1e-6f)
            return;
        const glm::quat turn = glm::angleAxis(glm::radians(rotateSpeed * dt), directionVector3 / len);
        // Multiplying on the right applies the turn in the object's own space, on top of the
        // rotation it already has.
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() * turn);
    } else if (rotateMode == RotateMode::IntervalAngle) {
        time += dt * rotateSpeed;
        if (intervalAngleVector3.empty())
            return;
        const int n = int(intervalAngleVector3.size());
        // Wraps the whole steps into the table. With 36 entries, time 37.5 gives entry 1; time
        // −0.5 floors to −1, which the correction below turns into 35, so negative speeds step
        // backwards.
        int index = int(std::fmod(std::floor(time), float(n)));
        if (index < 0)
            index += n;
        // Replaces the local rotation outright, so unlike the smooth mode the object's initial
        // rotation is lost.
        GetTransform().SetLocalEulerAngles(intervalAngleVector3[std::size_t(index)]);
    }
}

}  // namespace quorvex
