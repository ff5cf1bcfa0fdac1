#pragma once
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

class World;

/// How a light's shadows are filtered.
enum class LightShadows { None = 0, Hard = 1, Soft = 2 };
const EnumInfo& DescribeEnum(LightShadows*);

/// The scene's directional light: it shines along its object's +z. The renderer uses the first
/// active one. Shadow maps are sized by RenderSettings::ShadowMapSize (off when that is 0). Every
/// shadow lookup is a filtered comparison (2 × 2 percentage-closer filtering); Soft adds a
/// four-tap blur when RenderSettings::Shadows() is High.
class Light : public Component {
    QV_COMPONENT(Light)
  public:
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.85f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.6f;    ///< 0 no darkening .. 1 full
    float shadowDistance = 60.0f;   ///< shadows are cast within this distance of the camera
    float shadowNormalBias = 1.5f;  ///< receiver offset along its normal, in shadow-map texels
    float shadowSlopeBias = 1.5f;   ///< caster depth bias (slope factor)

    static void DescribeFields(FieldTableBuilder<Light>& b);

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

  private:
    World* registeredIn = nullptr;
};

}  // namespace qv
