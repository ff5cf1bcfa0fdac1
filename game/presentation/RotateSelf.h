#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// Spins its object about an axis of its own space: smoothly (degrees per second) or in steps of
/// `intervalAngle` (steps per second). Scenery: coins, windmills, wheels.
class RotateSelf : public qv::Component {
    QV_COMPONENT(RotateSelf)
  public:
    enum class RotateMode : int { NoIntervalAngle = 1, IntervalAngle = 2 };
    enum class RotateDirection : int {
        X_P = 1,
        Y_P = 2,
        Z_P = 3,
        X_N = 4,
        Y_N = 5,
        Z_N = 6,
        XY_P = 7,
        XZ_P = 8,
        YZ_P = 9,
        XY_N = 10,
        XZ_N = 11,
        YZ_N = 12,
    };

    RotateMode rotateMode = RotateMode::NoIntervalAngle;
    RotateDirection rotateDirection = RotateDirection::Y_P;
    /// Degrees per second (smooth) or steps per second (stepped).
    float rotateSpeed = 60.0f;
    /// Step size in degrees (stepped).
    int intervalAngle = 10;
    /// The axis vector (from rotateDirection).
    glm::vec3 directionVector3{0.0f};
    /// The step angles (Euler degrees), built by SetIntervalAngleVector3.
    std::vector<glm::vec3> intervalAngleVector3;
    /// Step clock of the stepped mode.
    float time = 0.0f;

    /// The designer fields, by the names templates use.
    static void DescribeFields(qv::FieldTableBuilder<RotateSelf>& b);

    /// Sets the axis vector of `direction`; a value outside the table leaves (0, 0, 0).
    void SetDirection(RotateDirection direction);
    /// Builds the step table: ⌊360 ÷ intervalAngle⌋ entries, entry i = axis × (i × intervalAngle).
    /// A step size of 0 or less builds none (warning).
    void SetIntervalAngleVector3();

    /// Sets the axis (and the steps) from the fields.
    void Start() override;
    /// Turns by the frame's time.
    void Update() override;
};

/// Member names of the rotation modes for templates.
const qv::EnumInfo& DescribeEnum(RotateSelf::RotateMode*);
/// Member names of the rotation directions for templates.
const qv::EnumInfo& DescribeEnum(RotateSelf::RotateDirection*);

}  // namespace quorvex
