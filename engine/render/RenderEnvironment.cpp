/*
 * Binds the sky, ambient and fog members to field names, and keeps the component listed in its
 * world's RenderScene from OnEnable until OnDisable or destruction.
 */
#include "engine/render/RenderEnvironment.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace qv {

void RenderEnvironment::DescribeFields(FieldTableBuilder<RenderEnvironment>& b) {
    b.Name("RenderEnvironment")
        .Field("skyTopColor", &RenderEnvironment::skyTopColor)
        .Field("skyHorizonColor", &RenderEnvironment::skyHorizonColor)
        .Field("skyBottomColor", &RenderEnvironment::skyBottomColor)
        .Field("ambientSkyColor", &RenderEnvironment::ambientSkyColor)
        .Field("ambientGroundColor", &RenderEnvironment::ambientGroundColor)
        .Field("fog", &RenderEnvironment::fog)
        .Field("fogColor", &RenderEnvironment::fogColor)
        .Field("fogStart", &RenderEnvironment::fogStart)
        .Field("fogEnd", &RenderEnvironment::fogEnd);
}

void RenderEnvironment::OnEnable() {
    // Remembered so that removal goes to the same world's list the component joined.
    registeredIn = &GetGameObject().GetWorld();
    RenderScene::Add(RenderScene::Of(*registeredIn).environments, this);
}

void RenderEnvironment::OnDisable() {
    if (registeredIn) {
        RenderScene::Remove(RenderScene::Of(*registeredIn).environments, this);
        registeredIn = nullptr;
    }
}

RenderEnvironment::~RenderEnvironment() {
    // Does nothing after an earlier OnDisable, since registeredIn is null by then; otherwise it
    // keeps a dangling pointer out of the scene.
    OnDisable();
}

}  // namespace qv
