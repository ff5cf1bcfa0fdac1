#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// Gives the MeshRenderer on its object a shared material with a generated picture (ArtTextures)
/// as "_MainTex": one material per (picture, shader, colour), so scrolling it (LavaFlowControlUV)
/// moves every object that shares it. Put it after the MeshRenderer and before LavaFlowControlUV.
class ArtMaterial : public qv::Component {
    QV_COMPONENT(ArtMaterial)
  public:
    std::string texture;                       ///< ArtTextures name ("Lava", "Water", "Candy")
    std::string shader = "Quorvex/Unlit";      ///< ShaderLibrary name
    glm::vec4 color{1.0f};                     ///< "_Color"
    glm::vec4 textureScale{1.0f, 1.0f, 0, 0};  ///< x, y: "_MainTex" tiling

    static void DescribeFields(qv::FieldTableBuilder<ArtMaterial>& b);

    /// Hands the renderer the shared material (an unknown picture: warning, renderer unchanged).
    void Awake() override;
};

}  // namespace quorvex
