#pragma once

namespace quorvex {

/// Registration of the race flow's component types (GameManager, SeasonManager) with
/// qv::ComponentRegistry, so that the game scene can name them. Called once at start-up
/// (GameApp::RegisterComponents); calling it again is harmless.
class FlowComponents {
  public:
    FlowComponents() = delete;
    /// Registers every race-flow component type.
    static void Register();
};

}  // namespace quorvex
