/*
 * Implements the headless device's calls that need some bookkeeping: handing out ids, remembering
 * targets and counting work. Next is the one source of ids and records each as live, and the
 * destroy calls take them out again. Binds are counted only when they change something, and mesh
 * draws only when they have something to draw.
 */
#include "engine/render/NullRenderDevice.h"

namespace qv {

GpuId NullRenderDevice::Next() {
    const GpuId id = nextId++;
    live[id] = true;
    return id;
}

GpuId NullRenderDevice::CreateMesh(const MeshVertex*, std::size_t, const std::uint32_t*, std::size_t, bool) {
    ++stats.meshUploads;
    return Next();
}

GpuId NullRenderDevice::CreateTexture(const TextureDesc&, const std::uint8_t*) {
    ++stats.textureUploads;
    return Next();
}

GpuId NullRenderDevice::CreateTarget(const TargetDesc& desc) {
    TargetRecord r;
    r.desc = desc;
    const bool msaa = desc.samples > 1;
    // A multisampled target gets no textures and its slots stay 0. With two colours and a depth
    // texture, one sample uses four ids, while four samples use one.
    for (int i = 0; i < desc.colorCount && i < 2; ++i) {
        r.color[i] = msaa ? 0 : Next();
    }
    if (desc.depth && desc.depthTexture && !msaa) {
        r.depth = Next();
    }
    const GpuId id = Next();
    targets[id] = r;
    return id;
}

void NullRenderDevice::DestroyTarget(GpuId target) {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return;
    }
    // Slots without a texture hold 0, which is not a live id, so erasing them changes nothing.
    live.erase(it->second.color[0]);
    live.erase(it->second.color[1]);
    live.erase(it->second.depth);
    live.erase(target);
    targets.erase(it);
}

GpuId NullRenderDevice::TargetTexture(GpuId target, int index) const {
    auto it = targets.find(target);
    if (it == targets.end()) {
        return 0;
    }
    // A negative index asks for the depth texture.
    if (index < 0) {
        return it->second.depth;
    }
    return index < 2 ? it->second.color[index] : 0;
}

void NullRenderDevice::BindTarget(GpuId target, int, int, int, int) {
    if (target != boundTarget) {
        boundTarget = target;
        ++stats.targetBinds;
    }
}

void NullRenderDevice::UseProgram(GpuId p) {
    if (p != program) {
        program = p;
        ++stats.programBinds;
    }
}

void NullRenderDevice::DrawMesh(GpuId mesh, int, int indexCount) {
    if (mesh == 0 || indexCount <= 0) {
        return;
    }
    ++stats.drawCalls;
    stats.triangles += indexCount / 3;
}

void NullRenderDevice::DrawMeshInstanced(GpuId mesh, int, int indexCount, int, int instanceCount) {
    if (mesh == 0 || indexCount <= 0 || instanceCount <= 0) {
        return;
    }
    ++stats.drawCalls;
    // Widened before multiplying, so large instance counts do not overflow int: 36 indices and
    // 1000 instances add 12000.
    stats.triangles += static_cast<long long>(indexCount / 3) * instanceCount;
}

void NullRenderDevice::DrawFullScreenTriangle() {
    ++stats.drawCalls;
    ++stats.fullScreenPasses;
    stats.triangles += 1;
}

}  // namespace qv
