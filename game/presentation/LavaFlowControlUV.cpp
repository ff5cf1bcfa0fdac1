/*
 * Accumulates a scroll state from speed and frame time and writes a hundredth of it to the
 * material as texture offset, so a speed of 10 moves the texture by 0.1 a second.
 */
#include "game/presentation/LavaFlowControlUV.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace quorvex {

void LavaFlowControlUV::DescribeFields(qv::FieldTableBuilder<LavaFlowControlUV>& b) {
    b.Name("LavaFlowControlUV")
        .Field("flowSpeedX", &LavaFlowControlUV::flowSpeedX)
        .Field("flowSpeedY", &LavaFlowControlUV::flowSpeedY);
}

void LavaFlowControlUV::Awake() {
    if (auto* renderer = GetComponent<qv::MeshRenderer>())
        material = renderer->SharedMaterial();
}

void LavaFlowControlUV::Update() {
    const float dt = qv::Time::DeltaTime();
    offsetX += flowSpeedX * dt;
    offsetY += flowSpeedY * dt;
    offset = glm::vec2(offsetX * 0.01f, offsetY * 0.01f);
    if (material)
        material->SetTextureOffset("_MainTex", offset);
    // Runs after the offset was applied, so the frame that passes 99 still shows about 0.99 and
    // the next one starts near 0. Each axis restarts by itself.
    if (offsetX > 99.0f || offsetX < -99.0f)
        offsetX = 0.0f;
    if (offsetY > 99.0f || offsetY < -99.0f)
        offsetY = 0.0f;
}

}  // namespace quorvex
