#include "game/presentation/DirectionSign.h"

#include "engine/core/GameObject.h"
#include "game/racer/DirectionCheck.h"

namespace quorvex {

void DirectionSign::Start() {
    const DirectionCheck* marker = GetGameObject().GetComponentInParent<DirectionCheck>();
    if (!marker)
        return;
    // The direction is in world space; the sign's mesh points along its own −x.
    const glm::vec3 pointing = GetTransform().TransformDirection({-1.0f, 0.0f, 0.0f});
    if (pointing.x * marker->MoveDirection.x < 0.0f)
        GetTransform().SetLocalEulerAngles(GetTransform().LocalEulerAngles() + glm::vec3(0.0f, 180.0f, 0.0f));
}

}  // namespace quorvex
