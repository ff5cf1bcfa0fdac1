#pragma once
#include <memory>
#include <optional>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/TextureDesc.h"

namespace qv {
class Material;
class Shader;
}  // namespace qv

namespace quorvex {

/// Quarter-resolution bloom on the camera it sits on, through the shader "Hidden/MobileBloom":
/// what glows is taken down to a quarter, blurred both ways and added back over the picture.
/// `agonyTint` (0..1, raised by game events) washes the picture in `colorMix` and lowers the glow
/// threshold; it fades by 2.75 a second. Turns itself off on a device that cannot run it.
class MobileBloom : public qv::Component, public qv::ImageEffect {
    QV_COMPONENT(MobileBloom)
  public:
    float intensity = 0.5f;
    glm::vec4 colorMix{1.0f, 1.0f, 1.0f, 1.0f};
    float colorMixBlend = 0.25f;
    float agonyTint = 0.0f;
    /// The bloom shader (found by name before the first frame when unset).
    std::shared_ptr<qv::Shader> bloomShader;
    /// The material the passes draw with (made from bloomShader when unset).
    std::shared_ptr<qv::Material> apply;
    /// Format of the quarter-size pictures: RGB565 where the device draws into it.
    qv::TextureFormat rtFormat = qv::TextureFormat::RGBA8;

    /// Designer fields: intensity, colorMix, colorMixBlend, agonyTint.
    static void DescribeFields(qv::FieldTableBuilder<MobileBloom>& b);

    /// Finds the shader, checks support (off when the device has no image effects or cannot
    /// compile the shader), picks rtFormat and makes `apply`.
    void Start() override;
    /// Frees `apply` at once.
    void OnDisable() override;
    /// The bloom passes: source → A (pass 5 with agony ≥ 0.5, else 1) → B (2) → A (3); then source
    /// + A → destination (0, or 6 with a taken outline). A and B are quarter-size temporaries
    /// released at the end.
    void OnRenderImage(qv::RenderTexture& source, qv::RenderTexture& destination) override;

    /// Takes the outline effect that comes just before this one on the camera, for the next
    /// OnRenderImage only: `outline`'s six properties (`_EdgeColor` … `_EffectPercentage`) are
    /// copied, and the last pass becomes pass 6, which outlines the picture while it adds the glow.
    /// False (nothing taken) when the device cannot run pass 6 or the bloom has no material.
    bool TakeOutline(const qv::Material& outline);

  private:
    bool outlineTaken = false;
    std::optional<bool> outlinePassSupported;  // empty until asked: pass 6 is compiled once, on first use
};

}  // namespace quorvex
