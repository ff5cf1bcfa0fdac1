#pragma once

namespace quorvex {

/// Registration of the developer tools that sit on objects of the game scene (AutoPlay, the
/// developer ride PreviewRace, the ImGui test panel TestUI and the frame-time view ShowFps) with
/// qv::ComponentRegistry, so that the scene can name them. Called once from
/// GameApp::RegisterComponents; calling it again is harmless.
class DevtoolsComponents {
  public:
    DevtoolsComponents() = delete;
    /// Registers every developer-tool component type.
    static void Register();
};

}  // namespace quorvex
