#pragma once
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/render/GpuId.h"
#include "engine/ui/UIDrawList.h"

namespace qv {

class RenderDevice;
class Renderer;
class Shader;
class World;

/// The UI pass: draws every active UIRoot of a world over the finished 3-D picture (after the
/// scene and its image effects, before the developer overlay). One streamed mesh per frame,
/// one draw call per batch of quads that share a texture and a clip rectangle (scissor),
/// premultiplied alpha, no depth. On the headless device it takes the same steps (layout,
/// atlases, batching) and draws nothing, so headless runs count the same work.
///
/// Main thread only; the device's context must be current. One per view.
class UIRenderer {
  public:
    /// What the last frame drew.
    struct Stats {
        int widgets = 0;  ///< rectangles laid out
        int quads = 0;
        int batches = 0;   ///< draw calls
        int textures = 0;  ///< texture changes between batches
        int clipped = 0;   ///< batches drawn with a scissor
    };

    UIRenderer();
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    /// Draws the UI of `world` over `renderer`'s output (the screen, or its offscreen picture).
    void Render(World& world, Renderer& renderer);
    /// Draws the UI of `world` into `target` (0 = the screen) of `size` pixels on `device`.
    void Render(World& world, RenderDevice& device, GpuId target, glm::ivec2 size);

    /// Frees the streamed mesh on the current device (call while its context is current, before
    /// the device goes; the destructor does it too when the device is still there).
    void ReleaseDeviceResources();

    const Stats& LastStats() const { return stats; }
    /// The quads of the last frame (tests read where things were drawn).
    const UIDrawList& LastDrawList() const { return list; }

    /// The UI pass of the running game (set by the game's view), or null; the debug view reads it.
    static UIRenderer* Current() { return current; }
    static void SetCurrent(UIRenderer* r) { current = r; }

  private:
    void Build(World& world, glm::ivec2 size);
    void Draw(RenderDevice& device, GpuId target, glm::ivec2 size);

    UIDrawList list;
    Stats stats;
    std::shared_ptr<Shader> shader;
    GpuId mesh = 0;
    std::uint64_t meshGeneration = 0;
    static inline UIRenderer* current = nullptr;
};

}  // namespace qv
