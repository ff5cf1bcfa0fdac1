#pragma once

namespace quorvex {

/// Registration of the racer's visual: PlayerBase, TransDicts, BikeDicts and BoneSave and the
/// engine's render types (the skins' SkinnedMeshRenderer). The racer template's rig needs them, so
/// RacerComponents::Register calls this too; the rider art itself is the presentation's
/// (RacerLooks). Calling it again is harmless.
class RiderComponents {
  public:
    RiderComponents() = delete;
    /// Registers every type the rider rig and its skins are built from.
    static void Register();
};

}  // namespace quorvex
