#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/MeshVertex.h"

namespace qv {

/// Geometry that follows a rig's bones: every vertex belongs to exactly one bone (rigid
/// low-poly parts) and is given in that bone's own space, so the bind pose needs no matrices:
/// a vertex is drawn at (its bone's matrix relative to the renderer's object) × position.
/// `boneNames` is the order the vertices' bone indices refer to (what a BoneSave list records).
struct SkinnedMesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> vertexBones;  ///< one per vertex: index into boneNames
    std::vector<std::uint32_t> indices;      ///< triangle list
    std::vector<std::string> boneNames;
};

}  // namespace qv
