#pragma once
#include <string>
#include <vector>

namespace quorvex {

/// Single props for dressing levels and menus, registered in qv::MeshLibrary as "Prop/<Name>"
/// (templates under assets/Prefabs/Props/ name them). Each stands with its foot at the origin.
class PropArt {
  public:
    /// The prop names (after "Prop/").
    static const std::vector<std::string>& Names();
    /// Registers every "Prop/…" mesh (again: replaces them). CPU only.
    static void Register();
};

}  // namespace quorvex
