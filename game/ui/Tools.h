#pragma once
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}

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
};

}  // namespace quorvex
