#pragma once
#include <string>
#include <vector>

namespace quorvex {

/// The layered scenery of the backgrounds, registered in qv::MeshLibrary. Each theme has a
/// ground ("BG/<Theme>/Ground"), a flat "Front" layer on the ground before the track (z −40 to
/// −3, nothing above 0.3) and three layers behind it — "Near" (z 5–16), "Mid" (z 28–70) and
/// "Far" (z 110–220) — cut into chunks of ChunkWidth along x so that the renderer
/// culls what is off screen: "BG/<Theme>/<Layer>/<chunk>", chunk 0 starting at x = FirstX. The
/// ground's top is at y = −2.05, just under the track's ground pieces.
class BackgroundArt {
  public:
    static constexpr float FirstX = -200.0f;
    static constexpr float ChunkWidth = 100.0f;
    /// x from −200 to 700: every level with room for the far layer's view beyond its ends
    /// (LevelChecker reports a level that leaves it). Chunks past the levels cost memory for
    /// nothing: every chunk is built and kept on the device while its theme is shown.
    static constexpr int ChunkCount = 9;
    static constexpr float GroundTop = -2.05f;

    /// The theme names ("SunnyCity", "RedDesert", "PineForest", "CoinCarnival", "SnowPeaks",
    /// "LavaFields", "NightHarbor").
    static const std::vector<std::string>& Themes();
    /// Registers every background mesh (again: replaces them). CPU only.
    static void Register();
};

}  // namespace quorvex
