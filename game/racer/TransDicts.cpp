/*
 * Gives a rig's bones lookup by object name: Awake builds the map unless it already has entries,
 * first gathering the objects below when no bone list was saved.
 */
#include "game/racer/TransDicts.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace quorvex {

namespace {
// Depth first, parent before children, without `t` itself; this order decides which bone wins a
// shared name.
void CollectBelow(qv::Transform& t, std::vector<qv::Ref<qv::GameObject>>& out) {
    for (qv::Transform* child : t.Children()) {
        out.emplace_back(&child->GetGameObject());
        CollectBelow(*child, out);
    }
}
}  // namespace

void TransDicts::DescribeFields(qv::FieldTableBuilder<TransDicts>& b) {
    b.Name("TransDicts").Field("boneList", &TransDicts::boneList);
}

void TransDicts::Awake() {
    if (TransDict.empty())
        BuildDict();
}

void TransDicts::BuildDict() {
    if (boneList.empty())
        CollectBelow(GetTransform(), boneList);
    for (const qv::Ref<qv::GameObject>& bone : boneList) {
        if (qv::GameObject* o = bone.Get(); o && !o->Name().empty())
            TransDict.emplace(o->Name(), bone);
    }
}

}  // namespace quorvex
