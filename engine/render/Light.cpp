/*
 * Keeps a light listed in its world's RenderScene from OnEnable to OnDisable, and names its fields
 * for the field table.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace qv {

const EnumInfo& DescribeEnum(LightShadows*) {
    static const EnumInfo info{"LightShadows", {{"None", 0}, {"Hard", 1}, {"Soft", 2}}};
    return info;
}

void Light::DescribeFields(FieldTableBuilder<Light>& b) {
    b.Name("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("shadowNormalBias", &Light::shadowNormalBias)
        .Field("shadowSlopeBias", &Light::shadowSlopeBias);
}

void Light::OnEnable() {
    // Remembered so that removal uses the list the light was added to, without asking the game
    // object again.
    registeredIn = &GetGameObject().GetWorld();
    RenderScene::Add(RenderScene::Of(*registeredIn).lights, this);
}

void Light::OnDisable() {
    if (registeredIn) {
        RenderScene::Remove(RenderScene::Of(*registeredIn).lights, this);
        registeredIn = nullptr;
    }
}

// Covers a light destroyed while enabled; after an ordinary OnDisable, `registeredIn` is null and
// this does nothing.
Light::~Light() {
    OnDisable();
}

}  // namespace qv
