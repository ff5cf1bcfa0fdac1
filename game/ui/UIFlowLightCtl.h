#pragma once
#include <map>
#include <memory>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UISprite;
}

namespace quorvex {

/// A light sweep over a sprite (a shine across a button or a badge): every few seconds a bright
/// diagonal band crosses the sprite from left to right.
///
/// Timing, in scaled game time, with the construction values: the first sweep starts 1 s after
/// creation (`timeCount` starts at 1 of `mDuration` 2), crosses from `mStartUV` −1 to `mEndUV` 1 at
/// `mUvSpeed` 2 per second (1 s), then waits `mDuration` before the next: one every 3 s. The band's
/// strength is `mPower` while it sweeps and 0 while it waits. With effects off
/// (QualityManager::WillShowFx false) it never sweeps.
///
/// Drawing: the sweep's "material" is the offset and strength the band is drawn with. Sprites of
/// one `ShareGroup` (≥ 0) share one material — they shine together, and the material lives while
/// one of them does; `ShareGroup` −1 gives the sprite a material of its own. The band is a child
/// object ("FlowLight", a clipping panel over the sprite with the band inside) made at creation.
class UIFlowLightCtl : public qv::Component {
    QV_COMPONENT(UIFlowLightCtl)
  public:
    /// What a sweep draws with.
    struct Material {
        float offset = 0.0f;  ///< the band's place across the sprite, −1 (left edge) … 1 (right)
        float power = 0.0f;   ///< its strength, 0 … 1
    };

    float mUvSpeed = 2.0f;
    float mDuration = 2.0f;
    float mPower = 0.8f;
    float mStartUV = -1.0f;
    float mEndUV = 1.0f;
    float mUvAdd = 0.0f;
    bool mIsPlaying = false;
    int ShareGroup = -1;
    float timeCount = 1.0f;
    float powerVal = 0.0f;
    /// The sprite swept (this object's).
    qv::Ref<qv::UISprite> sp;

    /// Materials of the share groups and how many sweeps use each.
    static inline std::map<int, std::shared_ptr<Material>> ShareGroudMat;
    static inline std::map<int, int> ReferenceCount;

    /// Designer fields: mUvSpeed, mDuration, mPower, mStartUV, mEndUV, ShareGroup.
    static void DescribeFields(qv::FieldTableBuilder<UIFlowLightCtl>& b);

    /// Takes the sprite and its material, makes the band, starts (or, with effects off, stops).
    void Awake() override;
    /// Advances the sweep.
    void Update() override;
    /// Puts the sweep's state on the material and the band.
    void LateUpdate() override;
    /// Gives the group's material back.
    void OnDestroy() override;

    /// Starts sweeping afresh (waits mDuration first).
    void PlayFlow();
    /// Stops: no band, back to the start.
    void StopFlow();

    /// The material this sweep draws with (shared within its group).
    const Material* PicMat() const { return picMat.get(); }

  private:
    std::shared_ptr<Material> picMat;
    qv::Ref<qv::UISprite> band;
};

}  // namespace quorvex
