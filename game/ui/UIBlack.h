#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/IUIBlack.h"

namespace quorvex {

/// The black transition: a black layer that fades in and out again over the screens (after an
/// interstitial advert), blocking input and the back key while it plays; its callback runs once the
/// layer has played forward and back. The race flow's IUIBlack (installed by the screen manager).
class UIBlack : public qv::Component, public IUIBlack {
    QV_COMPONENT(UIBlack)
  public:
    /// Seconds of each half (fade in, fade out).
    float halfSeconds = 0.3f;
    /// Opacity of the layer now, 0..1.
    float alpha = 0.0f;

    /// Designer fields: halfSeconds.
    static void DescribeFields(qv::FieldTableBuilder<UIBlack>& b);
    /// Shows the layer's opacity.
    void LateUpdate() override;
    /// Clears the interface if still this layer.
    void OnDestroy() override;

    /// Plays the layer forward and back (back key off meanwhile), then calls `callback`. A second
    /// call while one plays replaces the callback and starts again.
    void PlayBlack(GameDefine::OnDelegateEvent callback) override;

  private:
    qv::Routine Play();
    GameDefine::OnDelegateEvent completeCallback;
    qv::RoutineId playing = 0;
};

}  // namespace quorvex
