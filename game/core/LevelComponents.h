#pragma once

namespace quorvex {

/// Registration of the level's component types with qv::ComponentRegistry, so that templates and
/// the game scene can name them: Level, Key, Coin, CoinPath, CoinManager, TutorialPoint,
/// TutorialsManager, and the background manager SceneResManager. Call once at start-up
/// (GameApp::RegisterComponents), before the first template
/// loads; calling it again is harmless.
class LevelComponents {
  public:
    LevelComponents() = delete;
    /// Registers every level component type.
    static void Register();
};

}  // namespace quorvex
