/*
 * Draws an outline over the camera's picture with one material that lives as long as the
 * component. The picture takes one of two paths: OnRenderImage blits it through the material, or
 * FoldInto gives the material to a following bloom. SetMaterialProperties runs first on either
 * path, so a changed field shows the next time the effect is used.
 */
#include "game/presentation/EdgeEffectDepthNormal.h"

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "game/presentation/MobileBloom.h"

namespace quorvex {

EdgeEffectDepthNormal::EdgeEffectDepthNormal()
    : edgeEffectMaterial(qv::Material::Create("MyShader/EdgeEffectDepthNormal")) {}

void EdgeEffectDepthNormal::DescribeFields(qv::FieldTableBuilder<EdgeEffectDepthNormal>& b) {
    b.Name("EdgeEffectDepthNormal")
        .Field("edgeColor", &EdgeEffectDepthNormal::edgeColor)
        .Field("nonEdgeColor", &EdgeEffectDepthNormal::nonEdgeColor)
        .Field("sampleRange", &EdgeEffectDepthNormal::sampleRange)
        .Field("normalDiffThreshold", &EdgeEffectDepthNormal::normalDiffThreshold)
        .Field("depthDiffThreshold", &EdgeEffectDepthNormal::depthDiffThreshold)
        .Field("EffectPercentage", &EdgeEffectDepthNormal::EffectPercentage);
}

void EdgeEffectDepthNormal::OnEnable() {
    // The flag is added with OR, so depth modes already set on the camera stay on.
    if (auto* camera = GetComponent<qv::Camera>())
        camera->depthTextureMode |= qv::kDepthTextureDepthNormals;
}

void EdgeEffectDepthNormal::OnDisable() {
    if (auto* camera = GetComponent<qv::Camera>())
        camera->depthTextureMode = qv::kDepthTextureNone;
}

void EdgeEffectDepthNormal::OnRenderImage(qv::RenderTexture& source, qv::RenderTexture& destination) {
    SetMaterialProperties();
    qv::Graphics::Blit(source, destination, *edgeEffectMaterial);
}

// The cast recognises the bloom by type, and any other effect is refused before the material is
// touched. The properties are set before the handover because the bloom receives this same
// material, and its answer is passed back unchanged.
bool EdgeEffectDepthNormal::FoldInto(qv::ImageEffect& next) {
    auto* bloom = dynamic_cast<MobileBloom*>(&next);
    if (!bloom)
        return false;
    SetMaterialProperties();
    return bloom->TakeOutline(*edgeEffectMaterial);
}

void EdgeEffectDepthNormal::SetMaterialProperties() {
    qv::Material& m = *edgeEffectMaterial;
    m.SetColor("_EdgeColor", edgeColor);
    m.SetColor("_NonEdgeColor", nonEdgeColor);
    // The sample range is a whole number in the component but goes to the shader as a float.
    m.SetFloat("_SampleRange", static_cast<float>(sampleRange));
    m.SetFloat("_NormalDiffThreshold", normalDiffThreshold);
    m.SetFloat("_DepthDiffThreshold", depthDiffThreshold);
    m.SetFloat("_EffectPercentage", EffectPercentage);
}

}  // namespace quorvex
