#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"

namespace quorvex {

/// One season: row n (from 1, file order) of the table "LevelData" describes season n. The
/// per-stage lists are "#"-separated texts, parsed on first use into the caches (main thread
/// only); loaded records are otherwise read-only.
class LevelData {
  public:
    std::optional<std::string> ID;              ///< key
    std::optional<std::string> mLevelRes_Name;  ///< level template name below "Prefabs/Levels/"
    int mSublevel_count = 0;                    ///< stages of the season
    std::optional<std::string> mCoinPath;       ///< coin layout name below "Prefabs/CoinPaths/"
    std::optional<std::string> BGID;            ///< background ID per stage
    mutable std::vector<std::string> bgids;     ///< cache: parsed BGID
    std::optional<std::string> RoadColor;       ///< road colour index (from 1) per stage
    mutable std::vector<int> roadcolors;        ///< cache: parsed RoadColor
    std::optional<std::string> MapName;         ///< season map picture below "Textures/Maps/"
    std::optional<std::string> BoxRewardFlag;   ///< 1 = a won stage may offer the gift box
    mutable std::vector<int> boxrewardstr;      ///< cache: parsed BoxRewardFlag
    std::optional<std::string> KeyFlag;         ///< 1 = a key is placed on the stage
    mutable std::vector<int> Keystr;            ///< cache: parsed KeyFlag

    /// Background ID of stage `sublevel` (from 0). A stage outside the list (also a negative one)
    /// uses entry 0. An empty BGID gives "" (reported once per record) — no background matches it.
    std::string GetBgID(int sublevel) const;
    /// Road colour index of stage `sublevel`; outside the list, entry 0. Without any entry the
    /// first colour, 1, is used (reported once per record).
    int GetRoadColor(int sublevel) const;
    /// 1 when a win of stage `sublevel` offers the gift box. A missing list or entry is 0.
    int GetBoxRewardFlag(int sublevel) const;
    /// 1 when stage `sublevel` carries a key. A missing list or entry is 0.
    int GetKeyFlag(int sublevel) const;

    /// Stages of season `season` (from 1) in the season table `table` (file order, may be null):
    /// its row's mSublevel_count while the season is inside the table, else 3 (the looped seasons).
    static int StageCount(const std::vector<std::shared_ptr<const LevelData>>* table, int season);

    /// Registers the columns with the field table (the caches are not columns).
    static void DescribeFields(qv::FieldTableBuilder<LevelData>& b);

  private:
    mutable bool bgidsParsed = false;
    mutable bool roadcolorsParsed = false;
    mutable bool boxrewardParsed = false;
    mutable bool keyParsed = false;
    mutable bool bgidsReported = false;
    mutable bool roadcolorsReported = false;
};

}  // namespace quorvex
