#pragma once

namespace quorvex {

/// Registers every component type of the reward screens (game/rewards) with the template loader.
class RewardsComponents {
  public:
    RewardsComponents() = delete;
    /// Registers them (harmless twice).
    static void Register();
};

}  // namespace quorvex
