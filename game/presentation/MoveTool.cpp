/*
 * Runs an endless one-way slide along local x. Start must run before Update, which jumps back to
 * the position stored there.
 */
#include "game/presentation/MoveTool.h"

#include "engine/core/Time.h"

namespace quorvex {

void MoveTool::DescribeFields(qv::FieldTableBuilder<MoveTool>& b) {
    b.Name("MoveTool")
        .Field("Xmove", &MoveTool::Xmove)
        .Field("StartValue", &MoveTool::StartValue)
        .Field("EndValue", &MoveTool::EndValue)
        .Field("MoveSpeed", &MoveTool::MoveSpeed);
}

void MoveTool::Start() {
    if (!Xmove)
        return;
    mTra = qv::Ref<qv::GameObject>(&GetGameObject());
    const glm::vec3 p = GetTransform().LocalPosition();
    startpos = {StartValue, p.y, p.z};
    endpos = {EndValue, p.y, p.z};
}

void MoveTool::Update() {
    if (!Xmove)
        return;
    glm::vec3 p = GetTransform().LocalPosition() + glm::vec3(qv::Time::DeltaTime() * MoveSpeed, 0.0f, 0.0f);
    // The test is one-sided, so looping needs a positive MoveSpeed and a StartValue below
    // EndValue. Any overshoot is dropped, and y and z return to their values from Start.
    if (p.x >= EndValue)
        p = startpos;
    GetTransform().SetLocalPosition(p);
}

}  // namespace quorvex
