#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// Slides its object along local x from StartValue to EndValue at MoveSpeed, and back to the start
/// the moment it gets there (clouds, conveyor props). Acts only with Xmove set.
class MoveTool : public qv::Component {
    QV_COMPONENT(MoveTool)
  public:
    bool Xmove = false;
    float StartValue = 0.0f;       ///< local x of the loop's start
    float EndValue = 0.0f;         ///< local x of the loop's end
    float MoveSpeed = 0.0f;        ///< units per second
    qv::Ref<qv::GameObject> mTra;  ///< own object (cached)
    glm::vec3 startpos{0.0f};
    glm::vec3 endpos{0.0f};

    /// The designer fields, by the names templates use.
    static void DescribeFields(qv::FieldTableBuilder<MoveTool>& b);

    /// Caches the loop's ends at the object's local y and z.
    void Start() override;
    /// Moves on; jumps back to the start on the first frame at or past EndValue.
    void Update() override;
};

}  // namespace quorvex
