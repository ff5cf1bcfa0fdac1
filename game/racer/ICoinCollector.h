#pragma once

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
class ICoinCollector {
  public:
    virtual ~ICoinCollector() = default;

    /// The installed coin manager, or a do-nothing one. Never null.
    static ICoinCollector& Get();
    /// Installs `collector` (null: back to the do-nothing one); the caller clears it before it dies.
    static void SetCurrent(ICoinCollector* collector);
    /// The installed coin manager, or null.
    static ICoinCollector* Current() { return current; }

    /// The human racer touched `coin` (CoinManager.EatCoin): collect it. Called before the start and
    /// after the finish too; opponents never collect coins. `coin` is valid during the call only.
    virtual void EatCoin(qv::Component& coin) { (void)coin; }

  private:
    static inline ICoinCollector* current = nullptr;
};

}  // namespace quorvex
