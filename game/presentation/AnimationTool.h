#pragma once
#include <string>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/shared/GameDefine.h"

namespace qv {
class Animation;
class Animator;
}  // namespace qv

namespace quorvex {

/// Plays clips on the object's legacy clip player (qv::Animation) or its animator, and reports
/// their end (and middle) through callbacks that clip events call: "OnMidPlay", "OnFinishPlay",
/// "OnIdelFinish". Used by the gift box and by animated scenery.
class AnimationTool : public qv::Component, public qv::IAnimationEventReceiver {
    QV_COMPONENT(AnimationTool)
  public:
    /// The legacy clip player, found on first use (on the object or below it).
    qv::Ref<qv::Animation> Curanima;
    /// End callback.
    GameDefine::OnDelegateEvent CallBackFun;
    /// Middle callback (called once, then forgotten).
    GameDefine::OnDelegateEvent MidCallBackFun;
    /// Clip or state playing.
    std::string curAnimaName;
    /// The animator, found on first use (on the object or below it).
    qv::Ref<qv::Animator> CurAnimator;

    /// Plays animator state `animaName` from its start on layer 0 at speed 1, remembering both
    /// callbacks. Nothing happens without an animator.
    void PlayAnimator(const std::string& animaName, GameDefine::OnDelegateEvent midcallbackfun,
                      GameDefine::OnDelegateEvent callback);
    /// True while the legacy player plays `animaname`.
    bool IsPlaying(const std::string& animaname);
    /// Plays legacy clip `AnimaName` from its start (forward, speed 1) or from its end (backward,
    /// speed −1), remembering `callback`. Nothing happens without a legacy player.
    void PlayAnima(const std::string& AnimaName, bool IsForward, GameDefine::OnDelegateEvent callback);
    /// As PlayAnima, but a clip already playing only changes direction and goes on from where it is.
    void PlayAnimaContinue(const std::string& AnimaName, bool IsForward,
                           GameDefine::OnDelegateEvent callback);

    /// Clip event: calls the middle callback once.
    void OnMidPlay();
    /// Clip event: the end callback for a legacy clip played forward; then, with an animator,
    /// disables it and calls the end callback (again).
    void OnFinishPlay();
    /// Clip event: the end callback, when there is a legacy player.
    void OnIdelFinish();

    /// Routes the three clip events above by name.
    bool OnAnimationEvent(const qv::AnimationEvent& event) override;

  private:
    qv::Animation* Legacy();
    qv::Animator* AnimatorOf();
    void CallEnd();
};

}  // namespace quorvex
