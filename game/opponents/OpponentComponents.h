#pragma once

namespace quorvex {

/// Registers the opponents' component types (NavMeshManager, AIManager, AIPlayerNew,
/// AITriggerManager, TriggerInfo) and the engine's navigation agent with the template loader.
class OpponentComponents {
  public:
    OpponentComponents() = delete;
    /// Safe to call more than once.
    static void Register();
};

}  // namespace quorvex
