#pragma once
#include "engine/core/Component.h"

namespace qv {

/// Runs the tween library once a frame (Tweens::Update with the frame's scaled and real time).
/// Tweens puts one on a persistent object named "TweenDriver" in the active world when the
/// first tween is made; destroying it (the world going away) kills every tween.
class TweenDriver : public Component {
    QV_COMPONENT(TweenDriver)
  public:
    void Update() override;
    void OnDestroy() override;
};

}  // namespace qv
