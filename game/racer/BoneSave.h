#pragma once
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// On a skin model (or on each part of a multi-part bike): the names of the rig bones its
/// skinned mesh follows, in the order of the mesh's bones. PlayerBase looks each name up in the
/// rig's bone map when it dresses the rig. The list is saved with the template; a model whose
/// list is empty takes its skinned mesh's own bone names when it wakes (what the editor would
/// have saved).
class BoneSave : public qv::Component {
    QV_COMPONENT(BoneSave)
  public:
    std::vector<std::string> list;

    /// Template field "list".
    static void DescribeFields(qv::FieldTableBuilder<BoneSave>& b);
    /// Fills an empty `list` from the skinned mesh on this object.
    void Awake() override;
};

}  // namespace quorvex
