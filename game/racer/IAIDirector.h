#pragma once
#include <string>
#include "game/shared/InstalledService.h"

namespace quorvex {

/// What a racer asks of the opponent director (AIManager implements it and installs itself with
/// SetCurrent in its Awake, clearing it in OnDestroy). Defaults while none is installed: the first
/// character and bike ("1", owned from the first start), and no reaction to a finished race.
class IAIDirector : public InstalledService<IAIDirector> {
  public:
    virtual ~IAIDirector() = default;

    /// Character skin for an opponent (AIManager.GetCharacterId). Default "1".
    virtual std::string GetCharacterId() { return "1"; }
    /// Bike skin for an opponent (AIManager.GetBikeId). Default "1".
    virtual std::string GetBikeId() { return "1"; }
    /// The human racer's elimination race ended with rank `userScore` (AIManager.RaceFinished):
    /// the opponent difficulty moves. Default: nothing.
    virtual void RaceFinished(int userScore) { (void)userScore; }
};

}  // namespace quorvex
