#pragma once
#include "game/shared/InstalledService.h"

namespace qv {
class Component;
}

namespace quorvex {

/// What the racers' trigger handlers ask of the coin manager (CoinManager implements it and installs
/// itself with SetCurrent in its Awake, clearing it in OnDestroy). With none installed a touched
/// coin stays where it is.
///
/// The coin arrives as the component the trigger handler found on the touched object — the one whose
/// type name is "Coin"; the implementation casts it to its own Coin type.
class ICoinCollector : public InstalledService<ICoinCollector> {
  public:
    virtual ~ICoinCollector() = default;

    /// The human racer touched `coin` (CoinManager.EatCoin): collect it. Called before the start and
    /// after the finish too; opponents never collect coins. `coin` is valid during the call only.
    virtual void EatCoin(qv::Component& coin) { (void)coin; }
};

}  // namespace quorvex
