#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/render/SkinnedMesh.h"

namespace quorvex {

/// The descriptor of a character skin, on the root of its template (Prefabs/Players/*): what
/// the procedural model looks like. When it wakes it builds the skinned meshes (once per
/// distinct look; later instances share them) and hands them to the skinned renderer on its
/// object and to the one on the child "Glow" (the unlit trim of the higher tiers), if present.
///
/// Silhouette first: `body` (Slim, Regular, Stocky, Round, Bulky), `headgear` and `accessory`
/// tell characters apart at phone size; the colours follow. `tier` 1..4 adds trim (2), an
/// emblem, gloves and boots and glowing parts (3), glowing seams and gold shoulder plates (4).
/// Unknown names log one warning and fall back to Regular / "Helmet" / "None".
class CharacterLook : public qv::Component {
    QV_COMPONENT(CharacterLook)
  public:
    std::string body = "Regular";
    std::string headgear = "Helmet";
    std::string accessory = "None";
    glm::vec4 primary{0.2f, 0.5f, 0.9f, 1.0f};    ///< shirt, jacket, suit
    glm::vec4 secondary{0.2f, 0.2f, 0.3f, 1.0f};  ///< trousers, lower suit
    glm::vec4 skin{0.96f, 0.78f, 0.62f, 1.0f};    ///< face and hands (or a mask, fur, metal)
    glm::vec4 gear{0.95f, 0.3f, 0.2f, 1.0f};      ///< the headgear and the accessory
    glm::vec4 accent{1.0f, 0.85f, 0.2f, 1.0f};    ///< trim, emblem, glow
    bool shortSleeves = false;
    bool shorts = false;
    int tier = 1;

    static void DescribeFields(qv::FieldTableBuilder<CharacterLook>& b);
    /// Builds (or reuses) the meshes and gives them to the renderers (see the class comment).
    void Awake() override;
    /// The body mesh of this look (built on first call).
    std::shared_ptr<const qv::SkinnedMesh> BodyMesh() const;
    /// The glow mesh of this look (empty below tier 3).
    std::shared_ptr<const qv::SkinnedMesh> GlowMesh() const;
    /// A text that equals another look's exactly when the two build the same meshes.
    std::string Key() const;
};

}  // namespace quorvex
