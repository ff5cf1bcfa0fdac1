/*
 * Keeps a skin's ordered bone names; a saved list wins, and without a skinned mesh an empty one
 * stays empty.
 */
#include "game/racer/BoneSave.h"

#include "engine/render/SkinnedMeshRenderer.h"

namespace quorvex {

void BoneSave::DescribeFields(qv::FieldTableBuilder<BoneSave>& b) {
    b.Name("BoneSave").Field("list", &BoneSave::list);
}

void BoneSave::Awake() {
    if (!list.empty())
        return;
    if (auto* skin = GetComponent<qv::SkinnedMeshRenderer>(); skin && skin->SharedMesh())
        list = skin->SharedMesh()->boneNames;
}

}  // namespace quorvex
