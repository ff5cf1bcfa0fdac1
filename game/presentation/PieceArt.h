#pragma once

namespace quorvex {

/// The meshes of the track pieces, registered in qv::MeshLibrary under "Piece/…" (the pieces'
/// templates name them). Each kind keeps one colour family across every level: climbing and
/// hanging obstacles in blues, launchers in oranges and yellows, hazards and slow zones in reds,
/// markers in checks and greens. Meshes are in the piece's own space (its attach point at the
/// origin, as docs/levels.md gives it) and never carry colliders.
class PieceArt {
  public:
    /// Registers every "Piece/…" mesh (again: replaces them). Cheap; CPU only.
    static void Register();
};

}  // namespace quorvex
