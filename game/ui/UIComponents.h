#pragma once

namespace quorvex {

/// Registers every component type of the screens (game/ui) with the template loader.
class UIComponents {
  public:
    UIComponents() = delete;
    /// Registers them (harmless twice).
    static void Register();
};

}  // namespace quorvex
