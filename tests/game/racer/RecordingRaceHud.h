/*
 * Lets a test check which HUD updates were made and in what order, since every override appends to
 * one shared list.
 */
#pragma once
#include <string>
#include <vector>

#include "game/racer/IRaceHud.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {

/// A HUD stand-in that records every call as a line ("SetDie Racer 3", "SetLapCount 1/2", ...).
/// Installs itself while it lives.
class RecordingRaceHud : public IRaceHud {
  public:
    RecordingRaceHud() { IRaceHud::SetCurrent(this); }
    // Leaves no current HUD rather than restoring an earlier one, so two recorders must not
    // overlap in lifetime.
    ~RecordingRaceHud() override { IRaceHud::SetCurrent(nullptr); }
    // A copy would not be installed, yet its destructor would still clear the current HUD.
    RecordingRaceHud(const RecordingRaceHud&) = delete;
    RecordingRaceHud& operator=(const RecordingRaceHud&) = delete;

    std::vector<std::string> calls;

    void HideEliminate() override { calls.push_back("HideEliminate"); }
    // The name is copied into the line now, so renaming the player later leaves earlier entries
    // unchanged.
    void SetDie(PlayerController& player, int rank) override {
        calls.push_back("SetDie " + player.playerName + " " + std::to_string(rank));
    }
    // Both numbers are written as passed, unchecked: (1, 2) gives "SetLapCount 1/2".
    void SetLapCount(int current, int total) override {
        calls.push_back("SetLapCount " + std::to_string(current) + "/" + std::to_string(total));
    }
    void UpdateRank(PlayerController& player, int rank) override {
        calls.push_back("UpdateRank " + player.playerName + " " + std::to_string(rank));
    }
    void SetEliminatePlayer(const std::string& playerName) override {
        calls.push_back("SetEliminatePlayer " + playerName);
    }
};

}  // namespace quorvex::test
