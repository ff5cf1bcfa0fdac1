#pragma once
#include "engine/render/TextureDesc.h"

namespace qv {

/// What a render target is made of. Multisampled targets cannot be sampled: resolve them into a
/// single-sample target first (RenderDevice::Resolve).
struct TargetDesc {
    int width = 1;
    int height = 1;
    int colorCount = 1;  ///< 0, 1 or 2 colour attachments (the second holds depth and normals)
    TextureFormat colorFormat = TextureFormat::RGBA8;
    bool depth = true;          ///< a depth buffer
    bool depthTexture = false;  ///< the depth buffer is a comparison-sampled texture (shadow map)
    int samples = 1;            ///< multisampling; 1 = off
    bool operator==(const TargetDesc&) const = default;
};

}  // namespace qv
