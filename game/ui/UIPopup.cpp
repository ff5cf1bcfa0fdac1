/*
 * Plays a pop-up's opening and closing on three tweens and deactivates the screen once a close has
 * run out. Build creates the tweens that are still unset, one time only, and Awake, Open and Close
 * all call it first. Open and Close then play the tweens forward or in reverse, and the end of the
 * scale tween decides when a closing screen goes.
 */
#include "game/ui/UIPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"

namespace quorvex {

namespace {

// Returns null when the child object is missing, so the pop-up runs with whatever tweens it has.
template <class T>
T* MakeTween(qv::GameObject* on, float duration, qv::Ease ease) {
    if (!on)
        return nullptr;
    T* t = on->AddComponent<T>();
    // A tween component plays while enabled: this one waits for Open.
    t->SetEnabled(false);
    t->duration = duration;
    t->ease = ease;
    return t;
}

}  // namespace

void UIPopup::DescribeFields(qv::FieldTableBuilder<UIPopup>& b) {
    b.Name("UIPopup")
        .Field("alphaTween", &UIPopup::alphaTween)
        .Field("scaleTween", &UIPopup::scaleTween)
        .Field("popalphaAnima", &UIPopup::popalphaAnima);
}

UIPopup* UIPopup::Of(qv::GameObject* screen) {
    if (!screen)
        return nullptr;
    if (UIPopup* p = screen->GetComponent<UIPopup>())
        return p;
    return screen->AddComponent<UIPopup>();
}

void UIPopup::Build() {
    if (built)
        return;
    // Set before the search, so missing children are not looked for again and the scale tween gets
    // no second subscription.
    built = true;
    qv::GameObject* backdrop = GetGameObject().Find("Backdrop");
    qv::GameObject* box = GetGameObject().Find("Panel");
    if (!alphaTween)
        if (auto* t = MakeTween<qv::TweenAlpha>(backdrop, BackdropSeconds, qv::Ease::OutQuad)) {
            t->from = 0.0f;
            t->to = 1.0f;
            alphaTween = qv::Ref<qv::TweenAlpha>(t);
        }
    if (!scaleTween)
        if (auto* t = MakeTween<qv::TweenScale>(box, ScaleSeconds, qv::Ease::OutBack)) {
            t->from = glm::vec3(StartScale);
            t->to = glm::vec3(1.0f);
            scaleTween = qv::Ref<qv::TweenScale>(t);
        }
    if (!popalphaAnima)
        if (auto* t = MakeTween<qv::TweenAlpha>(box, BoxAlphaSeconds, qv::Ease::OutQuad)) {
            t->from = 0.0f;
            t->to = 1.0f;
            popalphaAnima = qv::Ref<qv::TweenAlpha>(t);
        }
    if (qv::TweenScale* s = scaleTween.Get())
        scaleToken = s->OnFinished.Subscribe([this] { OnScaleFinished(); });
}

void UIPopup::Awake() {
    Build();
}

void UIPopup::OnScaleFinished() {
    qv::TweenScale* s = scaleTween.Get();
    // The forward run of Open ends here too; only a reverse end with closing still set may hide
    // the screen.
    if (!closing || !s || s->IsForward())
        return;
    closing = false;
    GetGameObject().SetActive(false);
}

void UIPopup::Open() {
    Build();
    closing = false;
    GetGameObject().SetActive(true);
    // Only the box's alpha is rewound; the other two are just told to play forward, so reopening
    // during a close turns them round.
    if (qv::TweenAlpha* a = popalphaAnima.Get()) {
        a->ResetToBeginning();
        a->Sample(0.0f);
    }
    for (qv::UITweener* t :
         {static_cast<qv::UITweener*>(alphaTween.Get()), static_cast<qv::UITweener*>(scaleTween.Get()),
          static_cast<qv::UITweener*>(popalphaAnima.Get())})
        if (t)
            t->PlayForward();
}

void UIPopup::Close() {
    Build();
    if (!GetGameObject().ActiveSelf())
        return;
    // Without a scale tween OnScaleFinished would never run, and the screen would stay active for
    // good.
    if (!scaleTween) {
        // Nothing to wait for.
        GetGameObject().SetActive(false);
        return;
    }
    closing = true;
    for (qv::UITweener* t :
         {static_cast<qv::UITweener*>(alphaTween.Get()), static_cast<qv::UITweener*>(scaleTween.Get()),
          static_cast<qv::UITweener*>(popalphaAnima.Get())})
        if (t)
            t->PlayReverse();
}

}  // namespace quorvex
