/*
 * Fades a black layer in and out over the screens, then hands control back to its caller.
 * PlayBlack keeps the callback, turns the back key off and starts Play, which steps the opacity
 * frame by frame; LateUpdate copies that opacity to the layer's rectangle.
 */
#include "game/ui/UIBlack.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIManager.h"

namespace quorvex {

void UIBlack::DescribeFields(qv::FieldTableBuilder<UIBlack>& b) {
    b.Name("UIBlack").Field("halfSeconds", &UIBlack::halfSeconds);
}

void UIBlack::OnDestroy() {
    if (IUIBlack::Current() == static_cast<IUIBlack*>(this))
        IUIBlack::SetCurrent(nullptr);
}

void UIBlack::LateUpdate() {
    if (qv::UIRect* r = GetGameObject().GetComponent<qv::UIRect>())
        r->alpha = alpha;
}

void UIBlack::PlayBlack(GameDefine::OnDelegateEvent callback) {
    completeCallback = std::move(callback);
    GetGameObject().SetActive(true);
    if (playing)
        StopRoutine(playing);
    if (UIManager* ui = UIManager::Instance())
        ui->SetBackListnerEnable(false);
    playing = StartRoutine(Play());
}

qv::Routine UIBlack::Play() {
    // The floor of 0.01 keeps the divisions below away from zero. With half at 0.3, t = 0.15 gives
    // an opacity of 0.5 in either loop.
    const float half = std::max(halfSeconds, 0.01f);
    for (float t = 0.0f; t < half; t += qv::Time::DeltaTime()) {
        alpha = t / half;
        co_await qv::NextFrame{};
    }
    alpha = 1.0f;
    for (float t = 0.0f; t < half; t += qv::Time::DeltaTime()) {
        alpha = 1.0f - t / half;
        co_await qv::NextFrame{};
    }
    alpha = 0.0f;
    playing = 0;
    // Moved out and cleared before it runs, so a callback that calls PlayBlack again does not lose
    // its new one.
    GameDefine::OnDelegateEvent done = std::move(completeCallback);
    completeCallback = nullptr;
    GetGameObject().SetActive(false);
    if (UIManager* ui = UIManager::Instance())
        ui->SetBackListnerEnable(true);
    if (done)
        done();
}

}  // namespace quorvex
