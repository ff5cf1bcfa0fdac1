/*
 * Runs one coin's flight as a chain of tweens: a spin and a hop start together, and the hop's
 * completion starts the swell and fade that end by hiding the object. All of them are tied to that
 * object, so one Kill stops the whole chain. Callbacks that need the coin hold a Ref and test it,
 * since the coin may be gone by then.
 */
#include "game/ui/CoinItem.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "game/presentation/AudioManager.h"

namespace quorvex {

void CoinItem::DescribeFields(qv::FieldTableBuilder<CoinItem>& b) {
    b.Name("CoinItem").Field("spwi", &CoinItem::spwi);
}

// Falls back to the object's own UIRect on first need and stores it in spwi; the result can still
// be null, so callers test it.
qv::UIRect* CoinItem::Widget() {
    if (!spwi)
        spwi = qv::Ref<qv::UIRect>(GetGameObject().GetComponent<qv::UIRect>());
    return spwi.Get();
}

bool CoinItem::IsFlying() const {
    return qv::Tweens::IsTweening(&GetGameObject());
}

void CoinItem::PlayDirJumpCollect(glm::vec3 posTra, glm::vec3 endPosoffset, glm::vec3 end) {
    (void)endPosoffset;
    qv::GameObject& self = GetGameObject();
    if (qv::UIRect* w = Widget())
        w->alpha = 1.0f;
    endpos = end;
    qv::Transform& t = GetTransform();
    t.SetLocalPosition(posTra);
    t.SetLocalScale(glm::vec3(1.0f));
    self.SetActive(true);
    // Without this, a fade left from the previous flight could hide the coin in mid-air.
    qv::Tweens::Kill(&self);

    const float turn = qv::Random::Range(0, 2) == 0 ? 360.0f : -360.0f;
    const float z = glm::degrees(glm::eulerAngles(t.LocalRotation()).z);
    qv::Tweens::Rotate(self, glm::vec3(0.0f, 0.0f, z + turn), SpinSeconds)->OnComplete([] {
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayFlyCoinSound();
    });
    // A positive arc height lifts the coin on the screen; the screen's y points down.
    const float height = float(JumpStep * qv::Random::Range(JumpMin / JumpStep, JumpMax / JumpStep + 1));
    // The random step runs from -100 / 10 = -10 up to, but not including, 90 / 10 + 1 = 10, which
    // gives heights of -100 to 90.
    qv::Tweens::Jump(self, endpos, -height, 1, JumpSeconds)->OnComplete([ref = qv::Ref<CoinItem>(this)] {
        if (CoinItem* coin = ref.Get())
            coin->ShowCoinDis();
    });
}

void CoinItem::ShowCoinDis() {
    qv::GameObject& self = GetGameObject();
    qv::Tweens::Kill(&self);
    qv::Tweens::Scale(self, glm::vec3(DisScale), DisSeconds)
        ->SetEase(qv::Ease::OutSine)
        ->OnComplete([ref = qv::Ref<qv::GameObject>(&self)] {
            if (qv::GameObject* o = ref.Get())
                o->SetActive(false);
        });
    qv::Ref<qv::UIRect> widget(Widget());
    qv::Tweens::Value(1.0f, 0.0f, DisSeconds,
                      [widget](float a) {
                          if (qv::UIRect* w = widget.Get())
                              w->alpha = a;
                      })
        ->SetEase(qv::Ease::OutSine)
        ->SetTarget(&self);
}

}  // namespace quorvex
