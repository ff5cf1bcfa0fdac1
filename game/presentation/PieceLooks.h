#pragma once

namespace quorvex {

/// What the track pieces' looks are made of: the renderer (qv::MeshRenderer), PieceSkin,
/// DirectionSign and the "Piece/…" meshes. Registered with the obstacles (ObstacleComponents), so
/// that whoever can load a piece can load its look. Calling it again is harmless.
class PieceLooks {
  public:
    /// Registers the component types and (once per run) the piece meshes.
    static void Register();
};

}  // namespace quorvex
