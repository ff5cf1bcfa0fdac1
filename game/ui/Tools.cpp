/*
 * Lets screens reach their widgets, the audio manager and the platform without checking for null
 * themselves. Each helper looks up its target first; if it is absent the call does nothing, or
 * returns false or an empty token. Click subscriptions share ButtonOf, which also reports objects
 * set up without a button.
 */
#include "game/ui/Tools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"

namespace quorvex {

void Tools::SetActive(const qv::Ref<qv::GameObject>& object, bool value) {
    if (qv::GameObject* o = object.Get())
        o->SetActive(value);
}

bool Tools::IsShown(const qv::Ref<qv::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

void Tools::ButtonSound(int type) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayButtonSound(type);
}

bool Tools::VideoReady() {
    Platform* platform = Platform::Instance();
    return platform && platform->IsVideoAdsReady();
}

namespace {
qv::UIButton* ButtonOf(const qv::Ref<qv::GameObject>& object) {
    qv::UIButton* button = object ? object->GetComponent<qv::UIButton>() : nullptr;
    // Only an object that exists but lacks a button is logged; an unset reference passes silently,
    // so optional parts cause no warnings.
    if (object && !button)
        qv::Log::Warning("Screen part '" + object->Path() + "' has no button; its clicks do nothing");
    return button;
}
}  // namespace

qv::EventToken Tools::OnClick(const qv::Ref<qv::GameObject>& object, std::function<void()> handler) {
    qv::UIButton* button = ButtonOf(object);
    // The caller has to hold on to the token, since it governs how long the handler stays
    // subscribed.
    return button ? button->OnClick.Subscribe(std::move(handler)) : qv::EventToken{};
}

qv::EventToken Tools::OnClickGreyed(const qv::Ref<qv::GameObject>& object, std::function<void()> handler) {
    qv::UIButton* button = ButtonOf(object);
    return button ? button->OnClickGreyed.Subscribe(std::move(handler)) : qv::EventToken{};
}

void Tools::SetText(const qv::Ref<qv::UILabel>& label, const std::string& text) {
    if (qv::UILabel* l = label.Get())
        l->SetText(text);
}

void Tools::SetSprite(const qv::Ref<qv::UISprite>& sprite, const std::string& name) {
    if (qv::UISprite* s = sprite.Get())
        s->spriteName = name;
}

void Tools::ShowDisableAnima(qv::GameObject* button) {
    if (!button)
        return;
    // A second press during a wiggle would otherwise run two rotations at once and begin from a
    // tilted angle. Killing the tween leaves the button where it was, so the angle is reset as
    // well.
    qv::Tweens::Kill(button);
    button->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    auto wiggle = qv::Tweens::Sequence();
    wiggle->AppendInterval(0.1f);
    // The steps run one after another towards absolute angles, not added turns: from +5 to -5 is a
    // swing of 10 degrees, so it gets twice the time of the first 5. The last step must end at 0
    // to leave the button upright; with the pause the whole takes 0.4 s.
    wiggle->Append(qv::Tweens::Rotate(*button, {0.0f, 0.0f, 5.0f}, 0.05f)->SetEase(qv::Ease::Linear));
    wiggle->Append(qv::Tweens::Rotate(*button, {0.0f, 0.0f, -5.0f}, 0.1f)->SetEase(qv::Ease::Linear));
    wiggle->Append(qv::Tweens::Rotate(*button, {0.0f, 0.0f, 3.0f}, 0.1f)->SetEase(qv::Ease::Linear));
    wiggle->Append(qv::Tweens::Rotate(*button, {0.0f, 0.0f, 0.0f}, 0.05f)->SetEase(qv::Ease::Linear));
}

}  // namespace quorvex
