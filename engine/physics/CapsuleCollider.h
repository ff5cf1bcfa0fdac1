#pragma once
#include "engine/physics/Collider.h"

namespace qv {

/// A capsule collider: a cylinder with half-sphere caps along one local axis. Fields: "center",
/// "isTrigger", "friction", "radius" (default 0.5), "height" (total length cap to cap, default 2),
/// "direction" (axis: 0 = x, 1 = y, 2 = z; default 1). A height below twice the radius gives a sphere.
/// Scaling: the height by the scale along the axis, the radius by the larger of the other two.
class CapsuleCollider final : public Collider {
    QV_COMPONENT(CapsuleCollider)
  public:
    static void DescribeFields(FieldTableBuilder<CapsuleCollider>& b);

    float Radius() const { return radius; }
    /// Sets the radius; values <= 0 or non-finite are refused with a warning.
    void SetRadius(float value);
    float Height() const { return height; }
    /// Sets the total height; negative or non-finite values are refused with a warning.
    void SetHeight(float value);
    int Direction() const { return direction; }
    /// Sets the axis (0, 1 or 2); other values are refused with a warning.
    void SetDirection(int axis);
    std::string ShapeText() const override;

  private:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace qv
