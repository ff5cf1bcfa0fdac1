/*
 * Starts clips on one of two players and passes their clip events on to stored callbacks. A play
 * call stores the clip name and callbacks first and then starts playback; later the clip's own
 * events arrive at OnAnimationEvent, which picks the handler that calls them back. Both players
 * are looked up lazily and share one end callback and one current name, so the latest play call
 * replaces what an earlier one stored.
 */
#include "game/presentation/AnimationTool.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace quorvex {

// Only a successful search is remembered. While nothing is found, each call searches again, so a
// player added later is still picked up.
qv::Animation* AnimationTool::Legacy() {
    if (!Curanima)
        Curanima = qv::Ref<qv::Animation>(GetGameObject().GetComponentInChildren<qv::Animation>(true));
    return Curanima.Get();
}

qv::Animator* AnimationTool::AnimatorOf() {
    if (!CurAnimator)
        CurAnimator = qv::Ref<qv::Animator>(GetGameObject().GetComponentInChildren<qv::Animator>(true));
    return CurAnimator.Get();
}

// CallBackFun is not cleared, so it runs again at each further end event until a play call
// replaces it.
void AnimationTool::CallEnd() {
    // A copy: the callback may start the next clip and hand in a new callback.
    if (GameDefine::OnDelegateEvent f = CallBackFun)
        f();
}

void AnimationTool::PlayAnimator(const std::string& animaName, GameDefine::OnDelegateEvent midcallbackfun,
                                 GameDefine::OnDelegateEvent callback) {
    qv::Animator* animator = AnimatorOf();
    // Returns before anything is stored, so the earlier callbacks and name stay in place.
    if (!animator)
        return;
    MidCallBackFun = std::move(midcallbackfun);
    CallBackFun = std::move(callback);
    curAnimaName = animaName;
    // Needed because OnFinishPlay disables the animator when a state ends.
    animator->SetEnabled(true);
    animator->SetSpeed(1.0f);
    animator->Play(animaName, 0, 0.0f);
}

bool AnimationTool::IsPlaying(const std::string& animaname) {
    qv::Animation* anim = Legacy();
    return anim && anim->IsPlaying(animaname);
}

void AnimationTool::PlayAnima(const std::string& AnimaName, bool IsForward,
                              GameDefine::OnDelegateEvent callback) {
    qv::Animation* anim = Legacy();
    if (!anim)
        return;
    curAnimaName = AnimaName;
    CallBackFun = std::move(callback);
    anim->Stop();
    anim->SetSpeed(AnimaName, IsForward ? 1.0f : -1.0f);
    // Backward play has to begin at the end of the clip (1.0), since at speed -1 it runs towards
    // 0.
    anim->SetNormalizedTime(AnimaName, IsForward ? 0.0f : 1.0f);
    anim->Play(AnimaName);
}

void AnimationTool::PlayAnimaContinue(const std::string& AnimaName, bool IsForward,
                                      GameDefine::OnDelegateEvent callback) {
    qv::Animation* anim = Legacy();
    if (!anim)
        return;
    // A clip 40% through that is asked to go backward returns from 0.4 to 0 instead of jumping to
    // 1. The new callback replaces the old one, which is not called.
    if (anim->IsPlaying(AnimaName)) {
        curAnimaName = AnimaName;
        CallBackFun = std::move(callback);
        anim->SetSpeed(AnimaName, IsForward ? 1.0f : -1.0f);
        return;
    }
    PlayAnima(AnimaName, IsForward, std::move(callback));
}

void AnimationTool::OnMidPlay() {
    // Emptied before the call, so a new middle callback set by f survives. The explicit null is
    // needed because a moved-from function is not guaranteed to be empty.
    GameDefine::OnDelegateEvent f = std::move(MidCallBackFun);
    MidCallBackFun = nullptr;
    if (f)
        f();
}

void AnimationTool::OnFinishPlay() {
    if (qv::Animation* anim = Legacy()) {
        // A clip played backward has speed -1 and passes its end marker too; this test keeps that
        // from counting as a finish.
        if (anim->GetSpeed(curAnimaName) > 0.0f)
            CallEnd();
    }
    if (qv::Animator* animator = AnimatorOf()) {
        // Disabled before the callback, so a callback that starts another state through
        // PlayAnimator leaves the animator enabled.
        animator->SetEnabled(false);
        CallEnd();
    }
}

void AnimationTool::OnIdelFinish() {
    // Unlike OnFinishPlay, this does not look at the direction of play.
    if (Legacy())
        CallEnd();
}

bool AnimationTool::OnAnimationEvent(const qv::AnimationEvent& event) {
    if (event.function == "OnMidPlay") {
        OnMidPlay();
        return true;
    }
    if (event.function == "OnFinishPlay") {
        OnFinishPlay();
        return true;
    }
    if (event.function == "OnIdelFinish") {
        OnIdelFinish();
        return true;
    }
    return false;
}

}  // namespace quorvex
