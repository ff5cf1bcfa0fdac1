#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace qv {
class GameObject;
}

namespace quorvex {

class GameManager;

/// The start of a race, one part of GameManager: the choice of mode, racers and laps
/// (StartSearching, StartTutorial), the level built from its template and the racers placed on it
/// (CreateLevel), and the countdown that sets them riding. It works on its manager's race state;
/// GameManager's operations of the same names forward here.
///
/// Lives inside its GameManager and dies with it; its routines run on the manager's component.
/// Main thread only.
class RaceStart {
  public:
    explicit RaceStart(GameManager& owner) : gm(owner) {}
    RaceStart(const RaceStart&) = delete;
    RaceStart& operator=(const RaceStart&) = delete;

    /// See GameManager::StartSearching.
    void StartSearching();
    /// See GameManager::StartTutorial.
    void StartTutorial();
    /// See GameManager::StartGame.
    bool StartGame();
    /// See GameManager::TutorialTapStart.
    void TutorialTapStart();
    /// See GameManager::CreateLevel.
    void CreateLevel();
    /// See GameManager::SetPlayerRanksForStart.
    void SetPlayerRanksForStart();
    /// See GameManager::SetActivePlayers.
    void SetActivePlayers();

  private:
    qv::Routine CountdownToStart();
    /// Resource path of the coming race's level template (sets the season's row for a season level).
    std::string LevelPathForRace();
    /// Lets go of the racers held by the old level and destroys it.
    void DestroyLevel();
    /// The level component of `root` becomes the current level (a warning when it has none).
    void AttachLevel(qv::GameObject& root);
    void ShowTutorialScenery();

    GameManager& gm;
    // The running countdown; a new race stops the one before it.
    qv::RoutineId countdownRoutine = 0;
};

}  // namespace quorvex
