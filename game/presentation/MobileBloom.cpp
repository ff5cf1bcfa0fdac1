/*
 * Draws a glow over the camera's picture and can fold an outline into the same last pass. Start
 * settles once whether the device can run it, and from then on OnRenderImage does the work for
 * each picture. The shared state is the material `apply`, which OnDisable drops and the next
 * TakeOutline or OnRenderImage makes again. TakeOutline must run before the OnRenderImage it is
 * meant for, because that call uses up the flag it sets.
 */
#include "game/presentation/MobileBloom.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace quorvex {

namespace {
constexpr const char* kShaderName = "Hidden/MobileBloom";
// The passes of the shader this effect draws: combine, threshold down-sample, the two blurs, and
// the tinted down-sample of the hurt flash (only compiled when a flash first comes).
constexpr int kCombinePass = 0, kDownPass = 1, kBlurHPass = 2, kBlurVPass = 3, kAgonyDownPass = 5;
// Pass 0 with the outline drawn in the same sweep, for an outline effect folded into the bloom.
constexpr int kCombineOutlinePass = 6;
}  // namespace

void MobileBloom::DescribeFields(qv::FieldTableBuilder<MobileBloom>& b) {
    b.Name("MobileBloom")
        .Field("intensity", &MobileBloom::intensity)
        .Field("colorMix", &MobileBloom::colorMix)
        .Field("colorMixBlend", &MobileBloom::colorMixBlend)
        .Field("agonyTint", &MobileBloom::agonyTint);
}

// Asks only for the four passes that plain bloom needs. The agony and outline passes are asked for
// on first use, so a device without them still gets its bloom.
void MobileBloom::Start() {
    if (!bloomShader)
        bloomShader = qv::ShaderLibrary::Find(kShaderName);
    qv::RenderDevice* device = qv::RenderDevice::Current();
    const bool supported =
        qv::Graphics::SupportsImageEffects() && device && bloomShader &&
        bloomShader->IsSupported(*device, {kCombinePass, kDownPass, kBlurHPass, kBlurVPass});
    if (!supported) {
        qv::Log::Warning(
            "MobileBloom: image effects or the bloom shader are not supported here; bloom is off");
        SetEnabled(false);
        return;
    }
    // RGB565 takes 2 bytes a pixel against 4 for RGBA8, which halves the memory of both
    // temporaries.
    rtFormat = qv::Graphics::SupportsRenderTextureFormat(qv::TextureFormat::RGB565)
                   ? qv::TextureFormat::RGB565
                   : qv::TextureFormat::RGBA8;
    if (!apply)
        apply = std::make_shared<qv::Material>(bloomShader);
}

// The pending outline goes together with the material, since a fresh material would not hold the
// copied outline properties.
void MobileBloom::OnDisable() {
    apply.reset();
    outlineTaken = false;
}

bool MobileBloom::TakeOutline(const qv::Material& outline) {
    if (!apply && bloomShader)
        apply = std::make_shared<qv::Material>(bloomShader);
    if (!apply || !IsActiveAndEnabled())
        return false;
    // The optional keeps the answer, yes or no, so the support check and its warning happen once
    // per component.
    if (!outlinePassSupported) {
        qv::RenderDevice* device = qv::RenderDevice::Current();
        outlinePassSupported =
            device && bloomShader && bloomShader->IsSupported(*device, {kCombineOutlinePass});
        if (!*outlinePassSupported)
            qv::Log::Warning(
                "MobileBloom: the outline pass is not supported here; the outline draws its own pass");
    }
    if (!*outlinePassSupported)
        return false;
    // The values are copied now, so later changes to the outline's material do not reach this
    // picture.
    for (const char* name : {"_EdgeColor", "_NonEdgeColor"})
        apply->SetColor(name, outline.GetColor(name));
    for (const char* name :
         {"_SampleRange", "_NormalDiffThreshold", "_DepthDiffThreshold", "_EffectPercentage"})
        apply->SetFloat(name, outline.GetFloat(name));
    outlineTaken = true;
    return true;
}

void MobileBloom::OnRenderImage(qv::RenderTexture& source, qv::RenderTexture& destination) {
    // Switched off and on again: the material freed on disable is made afresh.
    if (!apply && bloomShader)
        apply = std::make_shared<qv::Material>(bloomShader);
    // Read and cleared ahead of the early return, so an outline never carries over to a later
    // picture.
    const bool outlined = outlineTaken;
    outlineTaken = false;
    // Without a material the picture is still copied, as the destination must be filled.
    if (!apply) {
        qv::Graphics::Blit(source, destination);
        return;
    }
    // A tint of 1 fades out in about 0.36 s (1 / 2.75). The clamp also limits values that game
    // events push above 1.
    agonyTint = std::clamp(agonyTint - 2.75f * qv::Time::DeltaTime(), 0.0f, 1.0f);
    // A 1920×1080 source gives 480×270. The lower bound of 1 matters for sources under 4 pixels,
    // where the division gives 0.
    const int w = std::max(1, source.Width() / 4);
    const int h = std::max(1, source.Height() / 4);
    qv::RenderTexture* a = qv::RenderTexture::GetTemporary(w, h, 0, rtFormat);
    qv::RenderTexture* b = qv::RenderTexture::GetTemporary(w, h, 0, rtFormat);
    apply->SetColor("_ColorMix", colorMix);
    // With the default fields and no agony, x is 0.25 × 0.25 = 0.0625 and w is 1 − 0.5 − 0 = 0.5.
    // An agony of 0.8 takes w down to −0.3.
    apply->SetVector("_Parameter",
                     glm::vec4(colorMixBlend * 0.25f, 0.0f, 0.0f, 1.0f - intensity - agonyTint));
    int down = kDownPass;
    // From a tint of 1 this branch lasts about 0.18 s. Where the pass is not supported, the
    // ordinary down-sample stays in use.
    if (agonyTint >= 0.5f && bloomShader) {
        qv::RenderDevice* device = qv::RenderDevice::Current();
        if (device && bloomShader->IsSupported(*device, {kAgonyDownPass}))
            down = kAgonyDownPass;
    }
    qv::Graphics::Blit(source, *a, *apply, down);
    // The blurs go from `a` to `b` and back, so the finished glow ends in `a` and `b` is only
    // scratch space.
    qv::Graphics::Blit(*a, *b, *apply, kBlurHPass);
    qv::Graphics::Blit(*b, *a, *apply, kBlurVPass);
    apply->SetTexture("_Bloom", a);
    qv::Graphics::Blit(source, destination, *apply, outlined ? kCombineOutlinePass : kCombinePass);
    // Released only after the combine, which still reads `a` through "_Bloom".
    qv::RenderTexture::ReleaseTemporary(a);
    qv::RenderTexture::ReleaseTemporary(b);
}

}  // namespace quorvex
