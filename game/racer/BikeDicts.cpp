/*
 * Gives a bike's bones a lookup by object name, built once at wake-up from the saved list or,
 * failing that, from a walk of the hierarchy.
 */
#include "game/racer/BikeDicts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace quorvex {

namespace {
void CollectRendered(qv::Transform& t, std::vector<qv::Ref<qv::GameObject>>& out) {
    for (qv::Transform* child : t.Children()) {
        // A child without a renderer is left out, but its own children are still searched.
        if (child->GetGameObject().GetComponent<qv::MeshRenderer>())
            out.emplace_back(&child->GetGameObject());
        CollectRendered(*child, out);
    }
}
}  // namespace

void BikeDicts::DescribeFields(qv::FieldTableBuilder<BikeDicts>& b) {
    b.Name("BikeDicts").Field("boneList", &BikeDicts::boneList);
}

void BikeDicts::Awake() {
    if (!TransDict.empty())
        return;
    if (boneList.empty())
        CollectRendered(GetTransform(), boneList);
    for (const qv::Ref<qv::GameObject>& bone : boneList) {
        // With duplicate names the first bone in the list wins, since emplace never overwrites.
        if (qv::GameObject* o = bone.Get(); o && !o->Name().empty())
            TransDict.emplace(o->Name(), bone);
    }
}

}  // namespace quorvex
