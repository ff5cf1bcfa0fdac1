#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// On the rig's bike root: the bike's bones (`boneList`, saved with the template) and their
/// name → bone map (`TransDict`), as TransDicts keeps them for the whole rig. When the list is
/// empty it is filled from the objects below that carry a mesh renderer.
class BikeDicts : public qv::Component {
    QV_COMPONENT(BikeDicts)
  public:
    std::vector<qv::Ref<qv::GameObject>> boneList;
    std::map<std::string, qv::Ref<qv::GameObject>, std::less<>> TransDict;

    /// Template field "boneList".
    static void DescribeFields(qv::FieldTableBuilder<BikeDicts>& b);
    /// Fills an empty `TransDict` from `boneList` (see TransDicts::Awake).
    void Awake() override;
};

}  // namespace quorvex
