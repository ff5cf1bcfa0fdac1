/*
 * Implements the device interface with bookkeeping alone: ids, a map of live resources, records of
 * render targets and the inherited counters. Calls that would only change how pixels look, such as
 * uniforms, blending state and scissor, do nothing. Creation and destruction still have to be
 * paired, since LiveResourceCount exposes what was left behind.
 */
#pragma once
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace qv {

/// The headless backend: every call succeeds without GL. Resources get unique ids, draws are
/// counted in Stats(), and nothing can be read back. The renderer runs its whole frame logic on
/// it (culling, sorting, particles, effect chains), so a headless run exercises the same code.
class NullRenderDevice final : public RenderDevice {
  public:
    bool IsNull() const override { return true; }
    std::string Describe() const override { return "null (headless)"; }
    bool IsGles() const override { return false; }
    // The capability answers are fixed and generous, so a caller that asks for 8 samples or 16x
    // anisotropy is not held back here.
    int MaxSamples() const override { return 8; }
    bool SupportsRenderFormat(TextureFormat) const override { return true; }
    float MaxAnisotropy() const override { return 16.0f; }

    GpuId CreateMesh(const MeshVertex*, std::size_t, const std::uint32_t*, std::size_t, bool) override;
    // Counts an upload for any id, since neither the id nor the data is looked at.
    void UpdateMesh(GpuId, const MeshVertex*, std::size_t, const std::uint32_t*, std::size_t) override {
        ++stats.meshUploads;
    }
    // Erasing an absent key does nothing, which gives the interface's rule that 0 and unknown ids
    // are ignored.
    void DestroyMesh(GpuId mesh) override { live.erase(mesh); }

    GpuId CreateTexture(const TextureDesc&, const std::uint8_t*) override;
    void DestroyTexture(GpuId texture) override { live.erase(texture); }

    GpuId CreateTarget(const TargetDesc& desc) override;
    void DestroyTarget(GpuId target) override;
    GpuId TargetTexture(GpuId target, int index) const override;
    void BindTarget(GpuId target, int, int, int, int) override;
    void SetSecondOutput(bool) override {}
    void Clear(bool clearColor, const glm::vec4&, bool clearDepth, const glm::vec4&) override {
        // One call counts once: clearing colour and depth together adds 1, clearing neither adds
        // 0.
        stats.clears += (clearColor || clearDepth) ? 1 : 0;
    }
    void Resolve(GpuId, GpuId, int, int, bool) override { ++stats.resolves; }
    bool ReadPixels(GpuId, int, int, std::uint8_t*) override { return false; }

    // The sources are not read and the error string is not written, so a broken shader goes
    // unnoticed on this device.
    GpuId CreateProgram(std::string_view, std::string_view, std::string*) override { return Next(); }
    void DestroyProgram(GpuId program) override { live.erase(program); }
    std::vector<UniformInfo> ActiveUniforms(GpuId) const override { return {}; }
    void UseProgram(GpuId program) override;
    void SetUniform(int, float) override {}
    void SetUniform(int, const glm::vec2&) override {}
    void SetUniform(int, const glm::vec3&) override {}
    void SetUniform(int, const glm::vec4&) override {}
    void SetUniform(int, const glm::mat3&) override {}
    void SetUniform(int, const glm::mat4&) override {}
    void SetUniformInt(int, int) override {}
    void BindTexture(int, GpuId) override {}

    void SetState(const RenderState&) override {}
    void SetScissor(bool, int, int, int, int) override {}
    void SetDepthBias(float, float) override {}
    void DrawMesh(GpuId mesh, int firstIndex, int indexCount) override;
    void SetInstances(const InstanceData*, std::size_t) override {}
    void DrawMeshInstanced(GpuId mesh, int firstIndex, int indexCount, int firstInstance,
                           int instanceCount) override;
    void DrawFullScreenTriangle() override;
    void Finish() override {}
    void InvalidateState() override { boundTarget = ~0u; }

    /// Resources alive on this device (tests check that nothing leaks).
    std::size_t LiveResourceCount() const { return live.size(); }

  private:
    GpuId Next();
    // The ids belonging to one target: up to two colour attachments and a depth buffer, with 0
    // where there is none.
    struct TargetRecord {
        TargetDesc desc;
        GpuId color[2] = {0, 0};
        GpuId depth = 0;
    };
    // A key's presence is what marks a resource as alive; the count above is simply the map's
    // size.
    std::unordered_map<GpuId, bool> live;
    std::unordered_map<GpuId, TargetRecord> targets;
    // Starts at 1 because the interface uses 0 for failure, for no texture and for the screen.
    GpuId nextId = 1;
    // All bits set means no known target; 0 could not serve, as it is the screen.
    GpuId boundTarget = ~0u;
    GpuId program = ~0u;
};

}  // namespace qv
