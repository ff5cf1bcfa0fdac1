#pragma once
#include "engine/physics/Collider.h"

namespace qv {

/// An axis-aligned (in the object's frame) box collider. Fields: "center", "isTrigger", "friction",
/// "size" (full edge lengths before scaling, default 1×1×1). A size below 0.01 on an axis is built
/// as 0.01 (a zero-thickness box has no inside, and Bullet's margin logic needs one).
class BoxCollider final : public Collider {
    QV_COMPONENT(BoxCollider)
  public:
    static void DescribeFields(FieldTableBuilder<BoxCollider>& b);

    /// Full edge lengths in local units.
    glm::vec3 Size() const { return size; }
    /// Sets the edge lengths; negative or non-finite values are refused with a warning.
    void SetSize(const glm::vec3& value);
    std::string ShapeText() const override;

  private:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    float InnerRadius(const glm::vec3& scale) const override;
    glm::vec3 size{1.0f};
};

}  // namespace qv
