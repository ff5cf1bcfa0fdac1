#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// The game's constants, fixed price and reward tables, and the two enums every subsystem
/// shares. Nothing here changes at run time.
///
/// Text constants are `const char*` so that they pass to any text parameter and concatenate with
/// std::string. Trap: comparing two of them with == compares addresses; compare against a
/// std::string or std::string_view instead.
class GameDefine {
  public:
    GameDefine() = delete;

    /// The kind of race being run.
    enum class GameMode : std::int32_t {
        battleRoyale = 0,  ///< elimination race: the last live racer of each lap is out
        fixedLap = 1,      ///< a fixed number of laps; also every bonus level
        tutorial = 2,
    };

    /// What a racer is doing right now; drives its animator and which taps it accepts.
    enum class PlayerState : std::int32_t {
        OnGround = 0,
        OnAir = 1,
        ClimbingUp = 2,
        ClimbingDown = 3,
        OnZipline = 4,
        OnPole = 5,
        OnLadder = 6,
        OnRope = 7,
        OnSwing = 8,
        OnRamp = 9,
        OnAirBoots = 10,
    };

    /// Completion callback of delayed screen changes and of the black transition.
    using OnDelegateEvent = std::function<void()>;

    static constexpr const char* GameName = "QUORVEX";
    /// Racer collision capsule, scene units.
    static constexpr float CollHeight = 2.4f;
    static constexpr float CollRadius = 1.18f;

    /// Button sprites: active (red), purple, greyed out, blue.
    static constexpr const char* BtnRed = "UI_BT_red280";
    static constexpr const char* BtnPurple = "UI_BT_purple";
    static constexpr const char* BtnNo = "UI_BT_zhihui";
    static constexpr const char* BtnBlue = "UI_BT_blue";

    /// Animation state names of the rider's animator (as the artists named them).
    static constexpr const char* JumpName = "Jump Start";
    static constexpr const char* JumpTurnRoundName = "Jump Turn Round";
    static constexpr const char* JumpBackFlipName = "Jump Back Flip";
    static constexpr const char* JumpFlyName = "Jump Fly";
    static constexpr const char* JumpOneHandName = "Jump One Hand";
    static constexpr const char* RunName = "run";
    /// Gift box animation states.
    static constexpr const char* BoxIdelName = "BoxIdle";
    static constexpr const char* BoxOpenName = "OpenBox";

    /// The bike the gift box and the daily bonus give away.
    static constexpr const char* GiftBikeID = "9";
    /// Chest-room key sprites: owned and missing.
    static constexpr const char* KeyEnableName = "UI_shest room_key01";
    static constexpr const char* KeyDisableName = "UI_shest room_key02";
    /// Level template of the tutorial track.
    static constexpr const char* TutorialLevelName = "level_Tutorial";
    /// Background identifier and road colour index of bonus levels.
    static constexpr const char* BonusBg = "4";
    static constexpr int BonusRoadColor = 4;

    /// Coins per remaining stage to skip the rest of a lost season.
    static constexpr int PassLevelDiamond = 500;
    /// Rewarded videos for coins per day, and coins per such video.
    static constexpr int VideoCoinTimes = 3;
    static constexpr int VideoGetCoin = 100;
    /// Stage spacing of gift boxes and of keys once the level table has run out.
    static constexpr int BoxRewardLevelDelta = 12;
    static constexpr int KeyLevelDelta = 4;

    /// Colour of the human racer's name (RGB 23, 255, 0).
    static inline const glm::vec4 PlayerNameColor{0.09019608f, 1.0f, 0.0f, 1.0f};
    /// First level-table row of the endless loop that follows the table.
    static constexpr int LevelLoopStartIndex = 4;
    /// Coins of daily bonus days 1..6.
    static constexpr std::array<int, 6> DailyBonus{50, 150, 50, 100, 200, 300};
    /// Shop prices by item position.
    static constexpr std::array<int, 10> CharacterPrices{0, 200, 250, 300, 350, 400, 450, 500, 550, 550};
    static constexpr std::array<int, 10> BikePrices{0, 400, 450, 500, 550, 600, 650, 700, 750, 750};
    static constexpr std::array<int, 10> TricksPrices{0, 300, 350, 400, 450, 500, 550, 600, 650, 650};
    /// Coin amounts a gift box can hold.
    static constexpr std::array<int, 5> BoxDiamondNums{150, 175, 200, 225, 250};
    /// Races that fill the level-reward bar, by how many level rewards were already collected.
    static constexpr std::array<int, 4> ProgressTimes{9, 12, 14, 15};
    /// Coin amounts of chest-room chests.
    static constexpr std::array<int, 7> RandomBoxDiamondNums{35, 40, 45, 50, 55, 60, 65};

    /// Percentage (0..100) one race adds to the level-reward bar. `gettimes` = level rewards
    /// already collected (beyond the table the last entry applies; negative counts as 0),
    /// `subtimes` = races that already added to the current bar. The race that completes the
    /// bar returns 100 so that rounding never leaves it short.
    static int GetAddProgress(int gettimes, int subtimes);
};

/// Enum tables for designer-set fields (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(GameDefine::GameMode*);
const qv::EnumInfo& DescribeEnum(GameDefine::PlayerState*);

}  // namespace quorvex
