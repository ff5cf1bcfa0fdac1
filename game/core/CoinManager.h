#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/racer/ICoinCollector.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

class Coin;
class CoinPath;

/// The coins of a bonus race (scene singleton of the game scene): lays them out from the season's
/// coin path when a bonus race counts down, keeps them in a pool that only grows, counts what the
/// human racer collects (the bonus result screen credits GetEatCoinCount) and hides them all for any
/// other race and when the menu opens. Installed as the racers' ICoinCollector while it exists.
///
/// Coins and the coin path are children of this manager's object, which stays at the origin so that
/// a path's points are world positions. Main thread only; nothing here throws; a missing coin or
/// path template costs one log line and the race runs without (those) coins.
class CoinManager : public SceneSingleton<CoinManager>, public ICoinCollector {
    QV_COMPONENT(CoinManager)
  public:
    /// Coin template.
    static constexpr const char* CoinResource = "Prefabs/Items/Coin";
    /// Folder of the coin-path templates.
    static constexpr const char* CoinPathFolder = "Prefabs/CoinPaths/";
    /// Path used when the season's own is missing.
    static constexpr const char* DefaultCoinPath = "BonusCoinPath_level_01";

    /// Coins collected in the current bonus race.
    int EatCoinCount = 0;
    /// Coins currently placed.
    std::vector<qv::Ref<Coin>> EnableList;
    /// Pooled, hidden coins.
    std::vector<qv::Ref<Coin>> DisableList;
    /// The instantiated coin path of the last bonus level.
    qv::Ref<CoinPath> CurCoinPath;
    /// Resource name (below CoinPathFolder) of CurCoinPath.
    std::string LastPathName;

    /// Registers the singleton and installs itself as the racers' coin collector.
    void Awake() override;
    /// Uninstalls itself and clears the registration.
    void OnDestroy() override;

    /// Lays out the coins of the current season's bonus level (coin path of the season's level row,
    /// or "BonusCoinPath_" + CustomMapName with useCustomMap): resets the count, hides placed coins,
    /// loads the path unless the last one has the same name (falling back to DefaultCoinPath when
    /// the named template does not exist) and puts one pooled coin on each point, in order.
    void CreateLevelCoin();
    /// Hides every placed coin and returns it to the pool (last placed first).
    void ClearCoin();
    /// A coin from the pool (the last hidden one), or a new one from CoinResource under this object;
    /// either way now in EnableList. Null (after one error line) when the template does not give one.
    Coin* GetCoin();
    /// The human racer touched `newcoin`: counts it, hides it back into the pool, adds 1 to the HUD's
    /// counter and plays the coin effect and sound at its place.
    void EatCoin(Coin& newcoin);
    /// The racers' entry (ICoinCollector): a touched component of type Coin goes to EatCoin(Coin&).
    void EatCoin(qv::Component& coin) override;
    /// EatCoinCount.
    int GetEatCoinCount() const { return EatCoinCount; }

  private:
    std::string SeasonCoinPathName() const;
};

}  // namespace quorvex
