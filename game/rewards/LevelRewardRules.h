#pragma once
#include <optional>
#include <string>

namespace quorvex {

/// The bookkeeping of the level-reward bar, shared by its screen (UILevelReward) and the autoplay
/// player: what a won stage adds to the bar, where the bar leads, and the bike a finished video
/// grants. Each operation that writes several progress keys writes them in one store batch. The
/// decision whether the bar is due at all is the race manager's (GameManager::CheckShowRewardProgress,
/// which also re-aims the target row). Main thread only.
class LevelRewardRules {
  public:
    LevelRewardRules() = delete;

    /// Percent of the bar the fill animation moves per second.
    static constexpr float FillPercentPerSecond = 14.0f;

    /// One opening of the bar.
    struct Opening {
        int curProgressValue = 0;      ///< fill in percent before this race
        int TarProjressValue = 0;      ///< fill after it, capped at 100
        int CurTargetRewardIndex = 0;  ///< row of the bike reward table this bar leads to
        int GetRewardTimes = 0;        ///< bars filled before this one
        std::string bikeId;            ///< the bike of that row
        /// True when this race fills the bar: the bike is offered for a video.
        bool Full() const { return TarProjressValue >= 100; }
    };

    /// Opens the bar for a won stage `stageCode` (season × 10 + stage): reads the bar, adds this
    /// race's share and saves the new state at once — a full bar moves on to the next row and
    /// starts empty, the bike being granted only by a finished video (GrantBike) — and raises
    /// "MaxLevelRewardNum" to `stageCode`. Nothing, and nothing written, when the stored target is
    /// not a row of the table (the due check never lets that happen).
    static std::optional<Opening> Open(int stageCode);

    /// Seconds the bar takes to fill from `from` to `to` percent.
    static float FillSeconds(int from, int to);

    /// A video watched to the end on a full bar: the bike of reward row `row` becomes owned and
    /// selected, together. Returns the bike id, or empty (nothing written) for no such row.
    static std::string GrantBike(int row);
};

}  // namespace quorvex
