#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/data/AINameData.h"
#include "game/data/DataReader.h"
#include "game/racer/IAIDirector.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

/// The opponent director (scene singleton): keeps the opponent difficulty level in the stored
/// progress and moves it by the human racer's elimination results, picks each opponent's
/// character and bike by quality tier without repeats in one race and never the human racer's
/// look, and picks opponent display names. Installed as the racers' IAIDirector while it lives.
/// Picks draw from the engine random (seeded by --seed), names from `RandomName`.
class AIManager : public SceneSingleton<AIManager>, public IAIDirector {
    QV_COMPONENT(AIManager)
  public:
    /// The highest difficulty a win can raise the level to.
    static constexpr int DefaultAIMaxValue = 90;

    // --- fields, in declared order ------------------------------------------------------------
    /// Character identifiers already taken in the current race (the human racer's and the
    /// opponents').
    std::vector<std::string> CharacterUseList;
    /// Bike identifiers excluded for opponents in the current race (the human racer's).
    std::vector<std::string> BikeUseList;
    /// Character identifiers by quality tier 1..4, in table order.
    std::vector<std::string> CharacterList1, CharacterList2, CharacterList3, CharacterList4;
    /// Bikes of quality 1 and 2.
    std::vector<std::string> BikeList2;
    /// Bikes of quality 3 and of quality 4.
    std::vector<std::string> BikeList3, BikeList4;
    /// Tier percentages (documentation of the tier draw; the draw uses the thresholds 75/85/95).
    std::array<int, 4> Quality{75, 10, 10, 5};
    /// The opponent name table.
    std::shared_ptr<const RecordList<AINameData>> AllAiNames;
    /// Used only for name picks; seeded with the time of day when the director is created.
    qv::RandomGenerator RandomName;
    /// The highest difficulty a win can raise the level to.
    int AIMaxValue = DefaultAIMaxValue;

    /// Registers the singleton and the racers' director, fills the tier lists from the data
    /// tables, takes the name table and seeds `RandomName`.
    void Awake() override;
    /// Clears the singleton and the racers' director.
    void OnDestroy() override;

    /// Difficulty level: the stored "CurrentAILevel" (default 30) clamped to 10..90.
    int CurrentAILevel() const;
    /// Stores a new difficulty level (the store clamps to 10..100).
    void SetCurrentAILevel(int value);

    /// The human racer's elimination race ended with `rank`: rank 1 raises the level by 5 (to at
    /// most `AIMaxValue`), any other rank lowers it by 5 (never below 10).
    void RaceFinished(int rank) override;
    /// A character for one opponent (see docs/opponents.md); recorded in `CharacterUseList`.
    std::string GetCharacterId() override;
    /// A bike for one opponent; never the human racer's, not recorded.
    std::string GetBikeId() override;
    /// An opponent display name drawn with `RandomName`; "" (logged) when the name table is empty.
    std::string GetRandomName();
    /// Empties both use lists (a new race is being prepared).
    void ClearAI();
    /// Uniform pick from `OList` minus `CharacterUseList`; "" when none is left.
    std::string GetRandomCharacter(const std::vector<std::string>& OList) const;
    /// Uniform pick from `OList` minus `BikeUseList`; "" when none is left.
    std::string GetRandomBike(const std::vector<std::string>& OList) const;

    /// Fills the tier lists and `AllAiNames` from the data tables again (Awake does it).
    void LoadTables();
    /// The hardness of one opponent for a race at difficulty `level`: a uniform integer in
    /// level − level/5 … level + 4 (engine random). What level creation gives each opponent.
    static int DrawOpponentHardness(int level);

  private:
    static std::string Pick(const std::vector<std::string>& list, const std::vector<std::string>& exclude);
};

}  // namespace quorvex
