#pragma once

namespace quorvex {

/// The meshes of the items (key, coin, gift box, chest), registered in qv::MeshLibrary under
/// "Item/…". The gift box and the chest come in two parts each (body and lid) so that their lids
/// can open; every lid's origin is its hinge.
class ItemArt {
  public:
    /// Registers every "Item/…" mesh (again: replaces them). CPU only.
    static void Register();
};

}  // namespace quorvex
