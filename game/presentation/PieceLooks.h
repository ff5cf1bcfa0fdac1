#pragma once

namespace quorvex {

/// What the track pieces' looks are made of: the renderer (qv::MeshRenderer), PieceSkin,
/// DirectionSign and the "Piece/…" meshes. Registered with the world art (WorldComponents) and with
/// the riders' art (RacerLooks), so that whoever loads pieces to look at can load their look.
/// Calling it again is harmless.
class PieceLooks {
  public:
    /// Registers the component types and (once per run) the piece meshes.
    static void Register();
};

}  // namespace quorvex
