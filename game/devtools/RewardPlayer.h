#pragma once
#include <optional>
#include <string>

#include "game/core/AfterRaceScreen.h"

namespace quorvex {

/// How the autoplay player answers the reward screens, through the same rules the screens use
/// (LevelRewardRules, DailyBonusRules): a level reward's bar is saved as it opens and a full bar's
/// bike is taken when the video policy watches the video; a due daily bonus is claimed, doubled
/// when the policy watches. Videos are simulated: one that is watched counts as watched to the
/// end at once. Each answer is one JSON object for the race lines. Main thread only.
class RewardPlayer {
  public:
    RewardPlayer() = delete;

    /// Which offered videos the player watches: every one, none, or those the bridge has ready.
    enum class Videos { Always, Never, Ready };
    /// Parses "always", "never" or "ready".
    static std::optional<Videos> ParseVideos(const std::string& text);

    /// Plays the reward screen `screen` that the after-race step opened; returns its JSON object
    /// ({"screen": "LevelReward", "progress": 22, "coins": 0}, with "item" when a bike is won). A
    /// screen not in the game yet is passed over as the screen manager does ({"screen": "GiftBox",
    /// "played": false}).
    static std::string PlayAfterRace(AfterRaceScreen screen, Videos videos);
    /// The menu opens: claims the daily bonus when it is due; its JSON object, or nothing.
    static std::optional<std::string> PlayMenu(Videos videos);

  private:
    static bool Watches(Videos videos);
};

}  // namespace quorvex
