#pragma once
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

class World;

/// Sky, ambient light and fog of a scene (a background template carries one). The renderer uses the
/// first active one, or these defaults when there is none.
class RenderEnvironment : public Component {
    QV_COMPONENT(RenderEnvironment)
  public:
    glm::vec4 skyTopColor{0.30f, 0.56f, 0.92f, 1.0f};
    glm::vec4 skyHorizonColor{0.78f, 0.90f, 1.0f, 1.0f};
    glm::vec4 skyBottomColor{0.62f, 0.72f, 0.80f, 1.0f};
    glm::vec4 ambientSkyColor{0.46f, 0.50f, 0.58f, 1.0f};
    glm::vec4 ambientGroundColor{0.32f, 0.30f, 0.28f, 1.0f};
    bool fog = true;
    glm::vec4 fogColor{0.78f, 0.90f, 1.0f, 1.0f};
    float fogStart = 45.0f;  ///< distance from the camera where fog begins
    float fogEnd = 160.0f;   ///< distance where only fog is seen

    static void DescribeFields(FieldTableBuilder<RenderEnvironment>& b);

    void OnEnable() override;
    void OnDisable() override;
    ~RenderEnvironment() override;

  private:
    World* registeredIn = nullptr;
};

}  // namespace qv
