#pragma once

namespace quorvex {

/// The reward screens' own icons, in the look of GameSprites (vector shapes, chunky, a darker
/// lower edge). The bike is drawn in white over dark tyres so that a sprite colour tints its frame.
/// Registered with the UI atlas by RewardScreens (cheap to call again). Main thread only.
class RewardSprites {
  public:
    RewardSprites() = delete;
    /// A bike seen from the side.
    static constexpr const char* BikeIcon = "UI_icon_bike";
    /// Registers every icon.
    static void RegisterAll();
};

}  // namespace quorvex
