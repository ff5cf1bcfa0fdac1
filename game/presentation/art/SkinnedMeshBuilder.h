#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMesh.h"

namespace quorvex {

/// Builds a qv::SkinnedMesh from rigid low-poly parts: one qv::MeshBuilder per bone, shapes
/// given in that bone's own space (see qv::SkinnedMesh). Bone(i) selects the part that the
/// following shapes join.
class SkinnedMeshBuilder {
  public:
    /// A builder for a mesh that follows `boneNames` (in this order).
    explicit SkinnedMeshBuilder(std::vector<std::string> boneNames);
    /// The part of bone `index` (0 when out of range).
    qv::MeshBuilder& Bone(int index);
    /// The part of the bone named `name` (the first bone when unknown).
    qv::MeshBuilder& Bone(const std::string& name);
    /// Total vertices so far.
    int VertexCount() const;
    /// The mesh of every part so far.
    std::shared_ptr<qv::SkinnedMesh> Build(std::string name) const;

  private:
    std::vector<std::string> names;
    std::vector<qv::MeshBuilder> parts;
};

}  // namespace quorvex
