/*
 * Draws one render texture into another, either as a direct copy or through a material's shader
 * passes. A copy between equal sizes goes to the device's Resolve and needs no shader. Other
 * copies use a plain copy material and join the material route, which stores the source as
 * "_MainTex", binds the destination once, then draws a full-screen triangle per pass. Without a
 * current device, both Blit overloads return before touching either texture.
 */
#include "engine/render/Graphics.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialBinder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLibrary.h"

namespace qv {
namespace {

RenderDevice* DeviceOrWarn() {
    RenderDevice* device = RenderDevice::Current();
    static bool warned = false;
    if (!device && !warned) {
        warned = true;
        Log::Warning("Graphics: no render device; full-screen passes are skipped");
    }
    return device;
}

// Id 0 stands for both "no target" and the screen, so IsScreen() tells them apart. On false
// nothing has been bound, and the caller must not draw, since the output would land in whatever
// target was bound before.
bool BindDestination(RenderDevice& device, RenderTexture& destination) {
    const GpuId target = destination.Target(device);
    if (target == 0 && !destination.IsScreen()) {
        return false;
    }
    device.BindTarget(target, 0, 0, destination.Width(), destination.Height());
    // Full-screen passes write one colour; a second attachment keeps what it had.
    device.SetSecondOutput(false);
    return true;
}

// Expects BindDestination to have succeeded; `destination` is read here only for its size. The
// program is made current before any uniform is set, because uniform locations belong to the
// program in use.
void DrawPass(RenderDevice& device, Material& material, int pass, const RenderTexture& destination) {
    Shader& shader = *material.GetShader();
    const ShaderProgram* program = shader.Program(device, pass, 0);
    if (!program) {
        return;
    }
    device.SetState(shader.PassState(pass));
    device.UseProgram(program->id);
    const float w = static_cast<float>(destination.Width()), h = static_cast<float>(destination.Height());
    // Size and texel size together: an 800 × 400 destination gives (800, 400, 0.00125, 0.0025).
    device.SetUniform(program->Loc(ShaderBuiltin::ScreenParams), glm::vec4(w, h, 1.0f / w, 1.0f / h));
    MaterialBinder::Bind(device, *program, &material);
    device.DrawFullScreenTriangle();
}

}  // namespace

void Graphics::Blit(RenderTexture& source, RenderTexture& destination) {
    RenderDevice* device = DeviceOrWarn();
    if (!device) {
        return;
    }
    const GpuId src = source.Target(*device);
    // Resolve does not scale, so both sizes must match. A source that has no target and is not the
    // screen falls through to the material copy.
    if (source.Width() == destination.Width() && source.Height() == destination.Height() &&
        (src != 0 || source.IsScreen())) {
        const GpuId dst = destination.Target(*device);
        if (dst != 0 || destination.IsScreen()) {
            device->Resolve(src, dst, source.Width(), source.Height(), false);
        }
        return;
    }
    // Created by the first copy that needs it and reused afterwards, so later copies skip the
    // shader lookup.
    static const std::shared_ptr<Material> copy = Material::Create("Hidden/BlitCopy");
    Blit(source, destination, *copy, 0);
}

void Graphics::Blit(RenderTexture& source, RenderTexture& destination, Material& material, int pass) {
    RenderDevice* device = DeviceOrWarn();
    if (!device) {
        return;
    }
    source.Target(*device);  // make sure the source's picture exists before it is sampled
    material.SetTexture("_MainTex", source.ColorTexture());
    if (!BindDestination(*device, destination)) {
        return;
    }
    if (pass >= 0) {
        DrawPass(*device, material, pass, destination);
        return;
    }
    // Every pass writes to the same destination and still samples the original source; a pass does
    // not see the previous one's output except through blending.
    for (int p = 0; p < material.PassCount(); ++p) {
        DrawPass(*device, material, p, destination);
    }
}

bool Graphics::SupportsImageEffects() {
    return RenderDevice::Current() != nullptr;
}

bool Graphics::SupportsRenderTextureFormat(TextureFormat format) {
    RenderDevice* device = RenderDevice::Current();
    return device && format != TextureFormat::Depth && device->SupportsRenderFormat(format);
}

}  // namespace qv
