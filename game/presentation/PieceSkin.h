#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {
class Mesh;
}

namespace quorvex {

/// What a PieceSkin draws.
enum class PieceSkinKind : int {
    Road = 0,      ///< the riding surface in the shared road material (stage's road colour)
    Markings = 1,  ///< dashes and edge lines on top, in the shared marking material
    Block = 2,     ///< a wall or block in stone courses (vertex colours)
};
/// Member names of PieceSkinKind for templates.
const qv::EnumInfo& DescribeEnum(PieceSkinKind*);

/// The look of a stretchable track piece (ground, platform, wall), made for the size the level
/// gives the piece: the piece is a unit box stretched by its scale, and a stretched texture or
/// stretched dashes would smear, so the skin builds its mesh in the piece's own space with texture
/// coordinates, dash lengths and course heights in world units. Put it with a MeshRenderer on a
/// child of the piece (identity transform); it sets that renderer's mesh and, for the road kinds,
/// the shared road materials. Meshes are shared between pieces of equal size. Draws only: no
/// collider.
class PieceSkin : public qv::Component {
    QV_COMPONENT(PieceSkin)
  public:
    PieceSkinKind kind = PieceSkinKind::Road;
    /// The piece's unit box in its own space (before its scale), e.g. Ground (0,−2,−2)..(1,0,2).
    glm::vec3 boxMin{0.0f, -2.0f, -2.0f};
    glm::vec3 boxMax{1.0f, 0.0f, 2.0f};
    /// When above 0: only the top band of this height (world units) of the box is drawn (the road
    /// cap on a raised block).
    float topBand = 0.0f;

    /// The designer fields, by the names templates use.
    static void DescribeFields(qv::FieldTableBuilder<PieceSkin>& b);

    /// Builds (or reuses) the mesh for the object's world scale and hands it to the renderer.
    void Awake() override;

    /// The mesh of `kind` for a box min..max in piece space stretched by `scale` (cached by size).
    static std::shared_ptr<qv::Mesh> MeshFor(PieceSkinKind kind, const glm::vec3& boxMin,
                                             const glm::vec3& boxMax, const glm::vec3& scale);
};

}  // namespace quorvex
