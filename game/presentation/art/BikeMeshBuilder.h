#pragma once
#include <memory>
#include <string>

#include "engine/render/SkinnedMesh.h"

namespace quorvex {

class BikeLook;

/// Builds a bike's skinned meshes on the rig's bike bones (RiderRigLayout): the frame part, the
/// wheels part and the unlit glow part. Pure function of the look.
class BikeMeshBuilder {
  public:
    BikeMeshBuilder() = delete;
    struct Meshes {
        std::shared_ptr<qv::SkinnedMesh> frame;
        std::shared_ptr<qv::SkinnedMesh> wheels;
        std::shared_ptr<qv::SkinnedMesh> glow;  ///< no vertices below tier 3
    };
    /// The meshes of `look`.
    static Meshes Build(const BikeLook& look, const std::string& name);
};

}  // namespace quorvex
