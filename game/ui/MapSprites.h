#pragma once

namespace quorvex {

/// The season map's art, drawn as vector shapes like the rest of the UI: the season and stage
/// points (white, tinted by state, over a darker lower edge), their highlight and unlock ring, the
/// progress line, the rider's pin, the picture frame and the panels' dressing (trees, pines,
/// rocks). Registered with the UI atlas once per run; cheap to call again. Main thread only.
class MapSprites {
  public:
    MapSprites() = delete;
    /// Registers every map sprite.
    static void RegisterAll();

  private:
    static inline bool registered = false;
};

}  // namespace quorvex
