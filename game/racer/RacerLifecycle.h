#pragma once
#include <string>

namespace qv {
class Component;
}

namespace quorvex {

class LevelFinish;
class PlayerController;

/// The racer's life within a race, one part of PlayerController: laps (a finish-line crossing goes
/// to the LapJudge, which calls CompleteLap to count the lap and raise
/// PlayerController::LapFinishedEvent), the key of the last lap, the end
/// of its race (the winner's dance, an opponent's celebration, elimination), the rank display
/// above the head and in the HUD, and the skins it wears. The racer's operations of the same names
/// forward here; the values it keeps (laps, rank, head info, skins) stay the racer's fields.
///
/// Lives inside its PlayerController. Main thread only.
class RacerLifecycle {
  public:
    explicit RacerLifecycle(PlayerController& owner) : racer(owner) {}
    RacerLifecycle(const RacerLifecycle&) = delete;
    RacerLifecycle& operator=(const RacerLifecycle&) = delete;

    /// See PlayerController for each contract.
    void FinishRace(bool winState);
    void FinishGame(bool isWin);
    void Die();
    void OnLapFinished(LevelFinish* levelFinish);
    void CompleteLap();
    void UpdateKey();
    void EatKey(qv::Component* curkey);
    void UpdateRank(int rank);
    void ShowHeadName();
    void HideHeadName();
    void HideHeadInfo();
    void HeadInfoStop();
    void HeadInfoReset();
    std::string GetCharacterId(const std::string& testId) const;
    std::string GetBikeId() const;
    void UpdateCharacter();

  private:
    /// Sets the victory dance of `danceType`, mirrored when riding left.
    void Dance(int danceType);

    PlayerController& racer;
};

}  // namespace quorvex
