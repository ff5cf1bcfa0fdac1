#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {
class Material;
}

namespace quorvex {

/// Scrolls the "_MainTex" of its renderer's shared material (lava, water), so every object
/// sharing that material flows along.
class LavaFlowControlUV : public qv::Component {
    QV_COMPONENT(LavaFlowControlUV)
  public:
    float flowSpeedX = 0.0f;
    float flowSpeedY = 0.0f;
    /// The offset last applied (hundredths of the scroll state).
    glm::vec2 offset{0.0f};
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    /// The renderer's shared material, taken when the component wakes (null: nothing scrolls).
    std::shared_ptr<qv::Material> material;

    /// The designer fields, by the names templates use.
    static void DescribeFields(qv::FieldTableBuilder<LavaFlowControlUV>& b);

    /// Takes the MeshRenderer's shared material (components earlier on the object have set it).
    void Awake() override;
    /// Advances and applies the offset; a scroll state beyond ±99 starts again from 0.
    void Update() override;
};

}  // namespace quorvex
