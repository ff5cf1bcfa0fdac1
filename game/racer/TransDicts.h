#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// On the rig: its bones (`boneList`, saved with the template) and the name → bone map built
/// from them (`TransDict`). PlayerBase dresses the rig through the map.
class TransDicts : public qv::Component {
    QV_COMPONENT(TransDicts)
  public:
    std::vector<qv::Ref<qv::GameObject>> boneList;
    std::map<std::string, qv::Ref<qv::GameObject>, std::less<>> TransDict;

    /// Template field "boneList".
    static void DescribeFields(qv::FieldTableBuilder<TransDicts>& b);
    /// Fills an empty `TransDict` from `boneList` (each entry's object name as the key; null
    /// entries are skipped; with a name twice the first bone wins). With an empty `boneList`,
    /// the list is first filled from every object below this one (what the editor would save).
    void Awake() override;
    /// Builds `TransDict` now (Awake does it).
    void BuildDict();
};

}  // namespace quorvex
