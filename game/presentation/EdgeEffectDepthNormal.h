#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/render/ImageEffect.h"

namespace qv {
class Material;
}

namespace quorvex {

/// Outline post-processing on the camera it sits on: draws dark edges where the view's normals or
/// depth jump, through the shader "MyShader/EdgeEffectDepthNormal" on the camera's depth-and-normals
/// picture. While enabled the camera makes that picture; when disabled it makes none.
class EdgeEffectDepthNormal : public qv::Component, public qv::ImageEffect {
    QV_COMPONENT(EdgeEffectDepthNormal)
  public:
    /// Made at construction with the outline shader.
    std::shared_ptr<qv::Material> edgeEffectMaterial;
    glm::vec4 edgeColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 nonEdgeColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Texels between the samples compared.
    int sampleRange = 1;
    float normalDiffThreshold = 0.2f;
    float depthDiffThreshold = 2.0f;
    /// Share of the picture that shows through the outline colours.
    float EffectPercentage = 0.1f;

    EdgeEffectDepthNormal();
    /// Designer fields: the colours and thresholds.
    static void DescribeFields(qv::FieldTableBuilder<EdgeEffectDepthNormal>& b);

    /// Asks the camera on this object for depth and normals (in addition to what it makes).
    void OnEnable() override;
    /// The camera makes no depth picture any more.
    void OnDisable() override;
    /// Sets the material's six properties and draws `source` through it into `destination`.
    void OnRenderImage(qv::RenderTexture& source, qv::RenderTexture& destination) override;
    /// When the bloom comes next on the camera, sets the six properties and hands them to it: the
    /// bloom's last pass draws the outline too, so the frame has one full-screen pass less. False
    /// (the outline draws its own pass) for any other effect or a bloom that cannot take it.
    bool FoldInto(qv::ImageEffect& next) override;

  private:
    void SetMaterialProperties();
};

}  // namespace quorvex
