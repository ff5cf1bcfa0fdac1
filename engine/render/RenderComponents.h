#pragma once

namespace qv {

/// Registers the renderer's component types with ComponentRegistry so that templates can create
/// them: Camera, MeshRenderer, Light, RenderEnvironment, ParticleSystem. Call once at start-up,
/// before the first template loads (calling again is harmless).
class RenderComponents {
  public:
    /// True when every type registered.
    static bool Register();
};

}  // namespace qv
