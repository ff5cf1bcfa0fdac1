#pragma once

namespace quorvex {

/// Registration of the presentation component types (camera, particles, image effects) with
/// qv::ComponentRegistry, so that scenes and templates can name them. Called once from
/// GameApp::RegisterComponents; calling it again is harmless.
class PresentationComponents {
  public:
    PresentationComponents() = delete;
    /// Registers every presentation component type.
    static void Register();
};

}  // namespace quorvex
