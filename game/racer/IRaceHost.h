#pragma once
#include <glm/vec3.hpp>
#include "game/shared/InstalledService.h"

#include "game/shared/GameDefine.h"

namespace qv {
class Component;
}

namespace quorvex {

class PlayerController;
class Level;

/// What a racer asks of the race manager (GameManager implements it and installs itself with
/// SetCurrent in its Awake, clearing it in OnDestroy). Every operation has a harmless default, which
/// is what the racers get while no race manager is installed (tool runs, tests): one lap, an
/// elimination race, no live-racer count, no key.
class IRaceHost : public InstalledService<IRaceHost> {
  public:
    virtual ~IRaceHost() = default;

    /// Laps of the running race (GameManager.lapCount). Taps are refused once a racer has completed
    /// this many; default 1.
    virtual int LapCount() const { return 1; }
    /// Mode of the race being prepared or run (GameManager.curGameMode); default battleRoyale.
    virtual GameDefine::GameMode CurGameMode() const { return GameDefine::GameMode::battleRoyale; }
    /// Racers still in the race (GameManager.GetLivePlayerCount); the one ranked at this number
    /// wears the skull. Default 0 (no skull).
    virtual int GetLivePlayerCount() const { return 0; }
    /// The human racer touched the level's key during its last lap (GameManager.EatKey); `key` is
    /// the touched component of type name "Key" (the race flow's Key), valid during the call.
    /// Default: nothing.
    virtual void EatKey(PlayerController& player, qv::Component* key) {
        (void)player;
        (void)key;
    }
    /// The human racer has started its last lap of an elimination race: show the key
    /// (GameManager.ShowKey). Default: nothing.
    virtual void ShowKey() {}
    /// Forward direction of the level's start point (Level.startPostion), which every racer takes
    /// as its move direction at level creation and race start. Default (1, 0, 0); the default is also
    /// right for a null level.
    virtual glm::vec3 GetStartDirection(const Level* level) const {
        (void)level;
        return {1.0f, 0.0f, 0.0f};
    }
};

}  // namespace quorvex
