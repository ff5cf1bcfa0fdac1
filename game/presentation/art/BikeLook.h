#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/render/SkinnedMesh.h"

namespace quorvex {

/// The descriptor of a bike skin, on the root of its template (Prefabs/Bikes/*). When it wakes
/// it builds the bike's three skinned meshes (once per distinct look) and hands them to the
/// skinned renderers of its children "Frame" (frame, bars, crank), "Wheels" and "Glow" (the unlit
/// parts of the higher tiers).
///
/// `frame`: Diamond, StepThrough, BMX, Fixie, Mountain, Cruiser, Road, FatTire, Gold, Rocket —
/// each a different outline (tubes, bars, fork, racks, booster). `wheel`: Spoked, Mag, Disc,
/// DeepRim; `tyre` is the tyre's thickness. `tier` 1..4 adds a decal stripe (2), a pattern
/// along the top tube and chrome (3), glowing rims and lights (4). Unknown names log one
/// warning and fall back to Diamond / Spoked.
class BikeLook : public qv::Component {
    QV_COMPONENT(BikeLook)
  public:
    std::string frame = "Diamond";
    std::string wheel = "Spoked";
    float tyre = 0.03f;
    glm::vec4 frameColor{0.9f, 0.2f, 0.2f, 1.0f};
    glm::vec4 accent{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 rimColor{0.75f, 0.75f, 0.8f, 1.0f};
    glm::vec4 tyreColor{0.12f, 0.12f, 0.14f, 1.0f};
    int tier = 1;

    static void DescribeFields(qv::FieldTableBuilder<BikeLook>& b);
    /// Builds (or reuses) the meshes and gives them to the children's renderers.
    void Awake() override;
    /// A text that equals another look's exactly when the two build the same meshes.
    std::string Key() const;
};

}  // namespace quorvex
