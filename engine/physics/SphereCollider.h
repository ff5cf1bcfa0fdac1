#pragma once
#include "engine/physics/Collider.h"

namespace qv {

/// A sphere collider. Fields: "center", "isTrigger", "friction", "radius" (default 0.5, scaled by the
/// largest axis of the object's scale).
class SphereCollider final : public Collider {
    QV_COMPONENT(SphereCollider)
  public:
    static void DescribeFields(FieldTableBuilder<SphereCollider>& b);

    float Radius() const { return radius; }
    /// Sets the radius; values <= 0 or non-finite are refused with a warning.
    void SetRadius(float value);
    std::string ShapeText() const override;

  private:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;
    float radius = 0.5f;
};

}  // namespace qv
