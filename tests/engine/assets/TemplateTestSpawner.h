/*
 * Lets a test instantiate one template while another object is still inside its Awake. The field
 * table exposes spawn only; spawned is filled by Awake.
 */
#pragma once
#include <string>

#include "TemplateTestMarker.h"
#include "engine/assets/FieldTable.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Component.h"

namespace qv::test {

/// Instantiates a template from its own Awake, as managers that build their pools do.
class TemplateTestSpawner : public Component {
    QV_COMPONENT(TemplateTestSpawner)
  public:
    std::string spawn;
    Ref<GameObject> spawned;

    static void DescribeFields(FieldTableBuilder<TemplateTestSpawner>& b) {
        b.Name("TemplateTestSpawner").Field("spawn", &TemplateTestSpawner::spawn);
    }
    void Awake() override {
        HookLog().push_back("Awake:" + GetGameObject().Name());
        if (!spawn.empty())
            spawned = TemplateLoader::Instantiate(spawn, &GetGameObject());
        // Closes the bracket opened by the "Awake:" entry, so hooks logged between the two ran
        // during the nested Instantiate.
        HookLog().push_back("AwakeEnd:" + GetGameObject().Name());
    }
    void OnEnable() override { HookLog().push_back("OnEnable:" + GetGameObject().Name()); }
};

}  // namespace qv::test
