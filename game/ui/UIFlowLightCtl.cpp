#include "game/ui/UIFlowLightCtl.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "game/presentation/QualityManager.h"

namespace quorvex {

namespace {

// The band: this share of the sprite's width, leaning this many degrees, this bright at full power.
constexpr float BandWidth = 0.28f, BandLean = 20.0f, BandAlpha = 0.75f;

}  // namespace

void UIFlowLightCtl::DescribeFields(qv::FieldTableBuilder<UIFlowLightCtl>& b) {
    b.Name("UIFlowLightCtl")
        .Field("mUvSpeed", &UIFlowLightCtl::mUvSpeed)
        .Field("mDuration", &UIFlowLightCtl::mDuration)
        .Field("mPower", &UIFlowLightCtl::mPower)
        .Field("mStartUV", &UIFlowLightCtl::mStartUV)
        .Field("mEndUV", &UIFlowLightCtl::mEndUV)
        .Field("ShareGroup", &UIFlowLightCtl::ShareGroup);
}

void UIFlowLightCtl::Awake() {
    sp = qv::Ref<qv::UISprite>(GetGameObject().GetComponent<qv::UISprite>());
    if (ShareGroup < 0) {
        picMat = std::make_shared<Material>();
    } else if (auto it = ShareGroudMat.find(ShareGroup); it != ShareGroudMat.end()) {
        picMat = it->second;
        ++ReferenceCount[ShareGroup];
    } else {
        picMat = std::make_shared<Material>();
        ShareGroudMat[ShareGroup] = picMat;
        ReferenceCount[ShareGroup] = 1;
    }

    // The band lies in a clipping panel over the sprite so that it never shows outside it.
    qv::World& world = GetGameObject().GetWorld();
    qv::GameObject* clip = world.CreateObject("FlowLight", &GetGameObject());
    auto* panel = clip->AddComponent<qv::UIPanel>();
    panel->clipping = true;
    panel->SetStretch();
    qv::GameObject* b = world.CreateObject("Band", clip);
    auto* s = b->AddComponent<qv::UISprite>();
    s->anchors = {0.5f - BandWidth * 0.5f, -0.3f, 0.5f + BandWidth * 0.5f, 1.3f};
    s->offsets = {0.0f, 0.0f, 0.0f, 0.0f};
    s->color = glm::vec4(1.0f);
    s->alpha = 0.0f;
    b->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(BandLean), glm::vec3(0, 0, 1)));
    band = qv::Ref<qv::UISprite>(s);

    if (!QualityManager::WillShowFx()) {
        StopFlow();
        return;
    }
    mIsPlaying = true;
    mUvAdd = mStartUV;
}

void UIFlowLightCtl::OnDestroy() {
    if (ShareGroup < 0 || !ReferenceCount.contains(ShareGroup))
        return;
    if (--ReferenceCount[ShareGroup] <= 0) {
        ReferenceCount.erase(ShareGroup);
        ShareGroudMat.erase(ShareGroup);
    }
}

void UIFlowLightCtl::PlayFlow() {
    timeCount = 0.0f;
    mIsPlaying = true;
    mUvAdd = mStartUV;
}

void UIFlowLightCtl::StopFlow() {
    mIsPlaying = false;
    timeCount = 0.0f;
    mUvAdd = mStartUV;
    powerVal = 0.0f;
    if (picMat)
        *picMat = Material{};
}

void UIFlowLightCtl::Update() {
    if (!mIsPlaying)
        return;
    const float dt = qv::Time::DeltaTime();
    if (powerVal == 0.0f) {
        timeCount += dt;
        if (timeCount >= mDuration) {
            powerVal = mPower;
            timeCount -= mDuration;
        }
    } else {
        mUvAdd += mUvSpeed * dt;
        if (mUvAdd >= mEndUV) {
            mUvAdd -= mEndUV - mStartUV;
            powerVal = 0.0f;
            timeCount = 0.0f;
        }
    }
}

void UIFlowLightCtl::LateUpdate() {
    if (picMat && mIsPlaying)
        *picMat = Material{mUvAdd, powerVal};
    qv::UISprite* s = band.Get();
    if (!s || !picMat)
        return;
    // Offset −1 … 1 carries the band from just off the left edge to just off the right one.
    const float across = picMat->offset * (0.5f + BandWidth);
    s->anchors.x = 0.5f + across - BandWidth * 0.5f;
    s->anchors.z = 0.5f + across + BandWidth * 0.5f;
    s->alpha = picMat->power * BandAlpha;
}

}  // namespace quorvex
