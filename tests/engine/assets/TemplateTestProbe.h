/*
 * Gives template tests a component with many field types and a record of what those fields held
 * during Awake. DescribeFields ties the names used in templates to the members, Awake copies some
 * of them into the awake* members, and a test compares the two sets. A value that arrived only
 * after Awake would show in the field but not in its copy. RegisterTemplateTestComponents makes
 * this type and its companions known to the registry.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "TemplateTestMarker.h"
#include "TemplateTestSpawner.h"
#include "TemplateTestSpecialMarker.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv::test {

enum class ProbeMode { Idle = 0, Run = 1, Jump = 5 };

// The pointer parameter is never read; its type alone selects this overload for ProbeMode. The
// pairs repeat the enumerators by hand and must change with them: values are not positions, as
// Jump is third but 5.
inline const EnumInfo& DescribeEnum(ProbeMode*) {
    static const EnumInfo info{"ProbeMode", {{"Idle", 0}, {"Run", 1}, {"Jump", 5}}};
    return info;
}

/// Holds one field of every kind a template can set, and records in Awake what it saw then.
class TemplateTestProbe : public Component {
    QV_COMPONENT(TemplateTestProbe)
  public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    std::optional<std::string> note;
    ProbeMode mode = ProbeMode::Idle;
    glm::vec3 direction{0.0f};
    glm::vec4 tint{0.0f};
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<std::string> words;
    std::vector<glm::vec3> points;
    Ref<GameObject> target;
    Ref<TemplateTestMarker> marker;
    std::vector<Ref<TemplateTestMarker>> markers;

    // What Awake saw.
    bool awoken = false;
    // Starts at -1 because count defaults to 0, so an Awake that saw the default differs from one
    // that never ran.
    int awakeCount = -1;
    std::string awakeTarget;
    int awakeMarker = -1;
    std::vector<int> awakeMarkers;

    // The awake* members and awoken stay out of this table, so a template cannot set them by name
    // and they hold only what Awake wrote.
    static void DescribeFields(FieldTableBuilder<TemplateTestProbe>& b) {
        b.Name("TemplateTestProbe")
            .Field("count", &TemplateTestProbe::count)
            .Field("speed", &TemplateTestProbe::speed)
            .Field("flag", &TemplateTestProbe::flag)
            .Field("label", &TemplateTestProbe::label)
            .Field("note", &TemplateTestProbe::note)
            .Field("mode", &TemplateTestProbe::mode)
            .Field("direction", &TemplateTestProbe::direction)
            .Field("tint", &TemplateTestProbe::tint)
            .Field("ints", &TemplateTestProbe::ints)
            .Field("floats", &TemplateTestProbe::floats)
            .Field("words", &TemplateTestProbe::words)
            .Field("points", &TemplateTestProbe::points)
            .Field("target", &TemplateTestProbe::target)
            .Field("marker", &TemplateTestProbe::marker)
            .Field("markers", &TemplateTestProbe::markers);
    }

    void Awake() override {
        HookLog().push_back("Awake:" + GetGameObject().Name());
        awoken = true;
        awakeCount = count;
        awakeTarget = target ? target->Name() : "";
        awakeMarker = marker ? marker->value : -1;
        // A null entry is kept as -1 so that positions match markers: values 11 and null give {11,
        // -1}.
        for (const auto& m : markers)
            awakeMarkers.push_back(m ? m->value : -1);
    }
    void OnEnable() override { HookLog().push_back("OnEnable:" + GetGameObject().Name()); }
};

/// Registers the test components (harmless when repeated).
inline void RegisterTemplateTestComponents() {
    ComponentRegistry::RegisterAll<TemplateTestMarker, TemplateTestSpecialMarker, TemplateTestProbe,
                                   TemplateTestSpawner>();
}

}  // namespace qv::test
