#pragma once
#include <memory>

#include "engine/render/SkinnedMesh.h"

namespace quorvex {

class CharacterLook;

/// Builds a character's two skinned meshes on the rider rig (RiderRigLayout::CharacterBones):
/// the lit body and the unlit glow parts. Pure function of the look.
class CharacterMeshBuilder {
  public:
    CharacterMeshBuilder() = delete;
    struct Meshes {
        std::shared_ptr<qv::SkinnedMesh> body;
        std::shared_ptr<qv::SkinnedMesh> glow;  ///< no vertices below tier 3
    };
    /// The meshes of `look` (unknown shape names log a warning and use the defaults).
    static Meshes Build(const CharacterLook& look, const std::string& name);
};

}  // namespace quorvex
