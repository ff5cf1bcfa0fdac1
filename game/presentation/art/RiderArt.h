#pragma once

namespace quorvex {

/// Registration of the rider art: the skin descriptors (CharacterLook, BikeLook) with the
/// component registry and the rig's bone clips (RiderClips) with qv::BoneClipLibrary. Called by
/// RiderComponents::Register; calling it again is harmless.
class RiderArt {
  public:
    RiderArt() = delete;
    /// Registers the descriptor types and the clips.
    static void Register();
};

}  // namespace quorvex
