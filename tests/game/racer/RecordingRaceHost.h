#pragma once
#include <string>
#include <vector>

#include "game/racer/IRaceHost.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {

/// A race manager stand-in: answers with settable values and records what the racers asked of it.
/// Installs itself while it lives.
class RecordingRaceHost : public IRaceHost {
  public:
    RecordingRaceHost() { IRaceHost::SetCurrent(this); }
    ~RecordingRaceHost() override { IRaceHost::SetCurrent(nullptr); }
    RecordingRaceHost(const RecordingRaceHost&) = delete;
    RecordingRaceHost& operator=(const RecordingRaceHost&) = delete;

    int lapCount = 2;
    GameDefine::GameMode mode = GameDefine::GameMode::battleRoyale;
    int livePlayers = 3;
    glm::vec3 startDirection{1.0f, 0.0f, 0.0f};
    std::vector<std::string> calls;  ///< "EatKey <racer>", "ShowKey"

    int LapCount() const override { return lapCount; }
    GameDefine::GameMode CurGameMode() const override { return mode; }
    int GetLivePlayerCount() const override { return livePlayers; }
    void EatKey(PlayerController& player, qv::Component*) override {
        calls.push_back("EatKey " + player.playerName);
    }
    void ShowKey() override { calls.push_back("ShowKey"); }
    glm::vec3 GetStartDirection(const Level*) const override { return startDirection; }
};

}  // namespace quorvex::test
