/*
 * Manages a device target that is described at construction but made only when Target or Create
 * asks for it. The stored generation tells whether the id belongs to the current device; if not,
 * Target makes a new one. The texture views live as long as the render texture and are updated in
 * place, so holders of them follow a resize or re-creation. Temporaries sit in a static pool:
 * GetTemporary reuses a free match or adds an entry, and CollectTemporaries ages out the free
 * ones.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace qv {
namespace {

struct PoolEntry {
    // Held by pointer so that textures already handed out keep their address when the pool vector
    // grows or is compacted.
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    int idle = 0;
    int depthBits = 0;
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

}  // namespace

RenderTexture::RenderTexture(int w, int h, int depthBits, TextureFormat format, int samples,
                             bool depthNormals)
    : width(std::max(1, w)), height(std::max(1, h)) {
    desc.width = width;
    desc.height = height;
    desc.colorCount = depthNormals ? 2 : 1;
    // A depth format cannot serve as the colour attachment, so RGBA8 takes its place.
    desc.colorFormat = format == TextureFormat::Depth ? TextureFormat::RGBA8 : format;
    desc.depth = depthBits > 0;
    desc.samples = std::max(1, samples);
    colorView = std::shared_ptr<Texture>(new Texture(width, height, "RenderTexture", 0, 0));
    if (depthNormals) {
        depthNormalsView = std::shared_ptr<Texture>(new Texture(width, height, "DepthNormals", 0, 0));
    }
}

RenderTexture::RenderTexture(ScreenTag, int w, int h)
    : width(std::max(1, w)), height(std::max(1, h)), screen(true) {
    desc.width = width;
    desc.height = height;
    colorView = std::shared_ptr<Texture>(new Texture(width, height, "Screen", 0, 0));
}

std::unique_ptr<RenderTexture> RenderTexture::WrapScreen(int w, int h) {
    return std::unique_ptr<RenderTexture>(new RenderTexture(ScreenTag{}, w, h));
}

RenderTexture::~RenderTexture() {
    Release();
}

void RenderTexture::Resize(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == width && h == height) {
        return;
    }
    // The old target has the old size, so it is dropped here and the next Target call makes one
    // from the updated desc.
    Release();
    width = desc.width = w;
    height = desc.height = h;
    colorView->width = w;
    colorView->height = h;
    if (depthNormalsView) {
        depthNormalsView->width = w;
        depthNormalsView->height = h;
    }
}

void RenderTexture::RefreshViews(RenderDevice* device) {
    const std::uint64_t gen = device ? device->Generation() : 0;
    colorView->gpu = device && gpu ? device->TargetTexture(gpu, 0) : 0;
    colorView->gpuGeneration = gen;
    if (depthNormalsView) {
        depthNormalsView->gpu = device && gpu ? device->TargetTexture(gpu, 1) : 0;
        depthNormalsView->gpuGeneration = gen;
    }
}

bool RenderTexture::Create() {
    RenderDevice* device = RenderDevice::Current();
    if (!device) {
        return false;
    }
    // The screen needs its own test because its target id is 0, which otherwise means failure.
    return screen || Target(*device) != 0;
}

void RenderTexture::Release() {
    RenderDevice* device = RenderDevice::Current();
    // An id has meaning only on the device that made it. On another device the same number could
    // name a different target, so it is then forgotten rather than destroyed.
    if (gpu != 0 && device && device->Generation() == gpuGeneration) {
        device->DestroyTarget(gpu);
    }
    gpu = 0;
    gpuGeneration = 0;
    colorView->Detach();
    if (depthNormalsView) {
        depthNormalsView->Detach();
    }
}

bool RenderTexture::IsCreated() const {
    RenderDevice* device = RenderDevice::Current();
    return device && (screen || (gpu != 0 && gpuGeneration == device->Generation()));
}

GpuId RenderTexture::Target(RenderDevice& device) {
    if (screen) {
        return 0;
    }
    if (gpu != 0 && gpuGeneration == device.Generation()) {
        return gpu;
    }
    // On failure gpu stays 0, so the next call tries again.
    gpu = device.CreateTarget(desc);
    gpuGeneration = device.Generation();
    RefreshViews(&device);
    return gpu;
}

RenderTexture* RenderTexture::GetTemporary(int w, int h, int depthBits, TextureFormat format, int samples,
                                           bool depthNormals) {
    // Clamped the way the constructor does it, so that a 0 × 0 request finds a pooled 1 × 1
    // texture.
    w = std::max(1, w);
    h = std::max(1, h);
    samples = std::max(1, samples);
    for (PoolEntry& e : Pool()) {
        const RenderTexture& t = *e.texture;
        // Depth is matched by presence only: a request for 16 bits can receive a texture first
        // requested with 24.
        if (!e.inUse && t.width == w && t.height == h && (depthBits > 0) == t.desc.depth &&
            t.desc.colorFormat == format && t.desc.samples == samples &&
            t.HasDepthNormals() == depthNormals) {
            e.inUse = true;
            e.idle = 0;
            return e.texture.get();
        }
    }
    PoolEntry e;
    e.texture = std::make_unique<RenderTexture>(w, h, depthBits, format, samples, depthNormals);
    e.inUse = true;
    e.depthBits = depthBits;
    Pool().push_back(std::move(e));
    return Pool().back().texture.get();
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) {
        return;
    }
    for (PoolEntry& e : Pool()) {
        if (e.texture.get() == texture) {
            if (!e.inUse) {
                Log::Warning("RenderTexture: a temporary was released twice");
            }
            e.inUse = false;
            return;
        }
    }
    Log::Warning("RenderTexture: ReleaseTemporary was given a render texture that is not a temporary");
}

void RenderTexture::CollectTemporaries(int idleFrames) {
    auto& pool = Pool();
    for (PoolEntry& e : pool) {
        // Textures in use do not age, and GetTemporary resets the count. With idleFrames at 30, a
        // released texture survives 30 calls and is freed on the 31st.
        if (!e.inUse) {
            ++e.idle;
        }
    }
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [idleFrames](const PoolEntry& e) { return !e.inUse && e.idle > idleFrames; }),
               pool.end());
}

int RenderTexture::PooledCount() {
    return static_cast<int>(Pool().size());
}

int RenderTexture::TemporariesInUse() {
    return static_cast<int>(
        std::count_if(Pool().begin(), Pool().end(), [](const PoolEntry& e) { return e.inUse; }));
}

void RenderTexture::ClearPool() {
    auto& pool = Pool();
    // Erasing an entry runs the texture's destructor, which destroys the target only while its
    // device is current; call this before the device goes away.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const PoolEntry& e) { return !e.inUse; }),
               pool.end());
}

}  // namespace qv
