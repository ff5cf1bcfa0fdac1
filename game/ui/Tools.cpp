#include "game/ui/Tools.h"

#include "engine/core/GameObject.h"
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

}  // namespace quorvex
