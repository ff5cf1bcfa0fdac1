#pragma once

namespace quorvex {

/// Registration of the racer's visual: PlayerBase, TransDicts, BikeDicts and BoneSave, the
/// engine's render types (the skins' SkinnedMeshRenderer) and the rider art (RiderArt: skin
/// descriptors and bone clips). The racer template's rig needs them, so RacerComponents::Register
/// calls this too; calling it again is harmless.
class RiderComponents {
  public:
    RiderComponents() = delete;
    /// Registers every type the rider rig and its skins are built from.
    static void Register();
};

}  // namespace quorvex
