#pragma once
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv::test {

/// The hooks template test components ran, in order ("Awake:Top", "OnEnable:Top", ...).
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

/// A small component that component references point at.
class TemplateTestMarker : public Component {
    QV_COMPONENT(TemplateTestMarker)
  public:
    int value = 0;

    static void DescribeFields(FieldTableBuilder<TemplateTestMarker>& b) {
        b.Name("TemplateTestMarker").Field("value", &TemplateTestMarker::value);
    }
    void Awake() override { HookLog().push_back("Awake:" + GetGameObject().Name()); }
    void OnEnable() override { HookLog().push_back("OnEnable:" + GetGameObject().Name()); }
};

}  // namespace qv::test
