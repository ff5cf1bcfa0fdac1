#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// Shrinks its widget (and the children with it) on screens narrower than the 9:16 reference, so
/// that a row laid out for 720 units still fits the ~591 of a tall phone: the object's scale is
/// FitRules::ScaleUI of the screen in all three axes (1 on 9:16 and wider screens). Applied when
/// the component wakes and again whenever the screen size changes. The widget shrinks about its
/// pivot: put the pivot on the side that must keep its margin.
class ScaleUI : public qv::Component {
    QV_COMPONENT(ScaleUI)
  public:
    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<ScaleUI>& b);
    /// Applies the scale of the current screen.
    void Awake() override;
    /// Applies it again after a change of the screen size (a compare, nothing more, otherwise).
    void LateUpdate() override;

  private:
    void Apply();
    glm::ivec2 appliedFor{0, 0};
};

}  // namespace quorvex
