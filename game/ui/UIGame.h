#pragma once
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IUIGame.h"
#include "game/racer/IRaceHud.h"

namespace qv {
class UILabel;
}

namespace quorvex {

class PlayerController;
class UIRankItem;

/// The in-race HUD (screen GameUI): live standings of an elimination race, the lap display, the
/// start countdown ("GO"), the elimination warning, the key panel and the bonus race's coin
/// counter. Everything is driven from outside (the race manager, the racers, the level); its only
/// timing is the key panel's one-second stay. It is the race flow's IUIGame and the racers'
/// IRaceHud (installed by the screen manager).
class UIGame : public qv::Component, public IUIGame, public IRaceHud {
    QV_COMPONENT(UIGame)
  public:
    /// Template of an extra standings row, cloned when a race has more racers than rows.
    static constexpr const char* RankItemTemplate = "Prefabs/UI/RankItem";
    /// Key slots of the panel.
    static constexpr int KeySlots = 3;

    // --- fields, in declared order -----------------------------------------------------------
    /// The standings rows, top row first (the scene gives the first ones).
    std::vector<qv::Ref<UIRankItem>> RankItemList;
    /// The grid the rows sit in (designer-set).
    qv::Ref<qv::GameObject> ItemGrid;
    /// The active racers of the race.
    std::vector<qv::Ref<PlayerController>> _players;
    /// Objects of the countdown, the standings, the elimination warning, the coin counter, the lap
    /// label and the key panel (designer-set).
    qv::Ref<qv::GameObject> TimeCountDownObject, RankObj, eliminateObj, DiamondObj, LapObj, KeyObj;
    /// The countdown's two labels: "ready" (1..3) and "GO" (0).
    bool ReadyShown = false, GoShown = false;
    /// Text of the time label ("GO").
    std::string TimeLabel;
    /// Text of the elimination warning (with colour mark-up) and the last name announced.
    std::string eliminateLabel, lastEliminateName;
    /// Text of the lap display.
    std::string Laplabel;
    /// The final-lap pulse restarted (count of restarts).
    int finalLapPulses = 0;
    /// Text of the coin counter and the coins collected in this race.
    std::string DiamondLabel;
    int CurEatDiamond = 0;
    /// Keys owned when the last key was collected; the slots shown.
    int CurKeyNum = 0;
    std::vector<bool> KeyEnableList = std::vector<bool>(KeySlots, false);
    /// Key slot objects (designer-set; the flying key heads for slot CurKeyNum).
    std::vector<qv::Ref<qv::GameObject>> KeySlotObjects;

    /// Labels (designer-set): the ready and GO texts, laps, the elimination warning, the coins.
    qv::Ref<qv::UILabel> readyText, goText, lapText, eliminateText, coinText;

    /// Designer fields: rows, grid, the part objects, key slots, labels.
    static void DescribeFields(qv::FieldTableBuilder<UIGame>& b);

    /// Opens the HUD for the new race (GameUI).
    void ShowUI();
    /// Closes the HUD.
    void CloseUI();
    /// Builds the standings rows for the race's active racers (clones rows when short).
    void InitRankItem();
    /// Hides the elimination warning.
    void HideEliminate() override;
    /// Row `rank` shows `player` as out.
    void SetDie(PlayerController& player, int rank) override;
    /// Lap display: "k/max" with k = current + 1, "Final Lap" on the last; nothing past it.
    void SetLapCount(int current, int max) override;
    /// Row `rank` shows `player`.
    void UpdateRank(PlayerController& player, int rank) override;
    /// The racer about to be out: the elimination warning.
    void SetEliminatePlayer(const std::string& playerName) override;
    /// Shows "[FF0000]name[-] will be out".
    void SetEliminateInfo(const std::string& playerName);
    /// Countdown: 1..3 the ready label, 0 "GO", other values only show the countdown.
    void ChangeTimeCountDown(int time) override;
    /// Hides the countdown.
    void HideTimeCountDown() override;
    /// Opens the key panel with `keyNum` keys.
    void ShowGetKey(int keyNum) override;
    /// The flying key arrived: its slot lights up; the panel closes 1 s later.
    void AddKey() override;
    /// Closes the key panel.
    void HideKeys();
    /// Adds `value` to the bonus race's coin counter.
    void UpdateCoin(int value) override;
    /// The slot the flying key heads for; null without slots.
    qv::Transform* GetTargetKey() override;

    /// Shows the state on the labels and key slots.
    void LateUpdate() override;
    /// Clears the interfaces if they are still this HUD.
    void OnDestroy() override;

  private:
    qv::Routine DelayHideKeys();
    UIRankItem* Row(int rank) const;
};

}  // namespace quorvex
