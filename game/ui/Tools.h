#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

/// Small helpers every screen uses: null-safe activation of a designer-set part, the button sounds
/// and the advert readiness.
class Tools {
  public:
    Tools() = delete;

    /// Activates or deactivates `object`; nothing for none.
    static void SetActive(const qv::Ref<qv::GameObject>& object, bool value);
    /// True when `object` exists and is active in the hierarchy.
    static bool IsShown(const qv::Ref<qv::GameObject>& object);
    /// AudioManager::PlayButtonSound(type) when there is an audio manager (1 go on, 2 back or close,
    /// 3 refused, 4 shop tab).
    static void ButtonSound(int type);
    /// Whether a rewarded video is ready (false without a platform).
    static bool VideoReady();
    /// Subscribes `handler` to the click of the button on `object` (its UIButton); the token ends
    /// the subscription. An object without a button logs a warning and gives an empty token.
    static qv::EventToken OnClick(const qv::Ref<qv::GameObject>& object, std::function<void()> handler);
    /// The same for the clicks of the button while it is greyed.
    static qv::EventToken OnClickGreyed(const qv::Ref<qv::GameObject>& object, std::function<void()> handler);
    /// Sets the text of a label (nothing for none).
    static void SetText(const qv::Ref<qv::UILabel>& label, const std::string& text);
    /// Sets the sprite name of a sprite (nothing for none).
    static void SetSprite(const qv::Ref<qv::UISprite>& sprite, const std::string& name);
    /// The refusal wiggle of a greyed button: any running tween on it stops; after 0.1 s it turns
    /// about the screen's depth axis to +5° in 0.05 s, −5° in 0.1 s, +3° in 0.1 s, 0° in 0.05 s.
    static void ShowDisableAnima(qv::GameObject* button);
};

}  // namespace quorvex
