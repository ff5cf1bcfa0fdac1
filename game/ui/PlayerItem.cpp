/*
 * Runs the map marker. UpdateInfo activates the object, looks up the stored skin's picture and
 * starts an endless hop on the body; UpdatePos and SetPlayerDir then place and mirror it.
 * CloseItem kills the hop before it deactivates the object.
 */
#include "game/ui/PlayerItem.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISprite.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/ui/UILevel.h"

namespace quorvex {

void PlayerItem::DescribeFields(qv::FieldTableBuilder<PlayerItem>& b) {
    b.Name("PlayerItem").Field("face", &PlayerItem::face).Field("body", &PlayerItem::body);
}

void PlayerItem::UpdateInfo() {
    GetGameObject().SetActive(true);
    const std::string id = PlayerPrefsManager::GetCurPlayerSkin();
    // Without a matching record that has an icon, the face keeps the picture it had.
    if (qv::UISprite* sprite = face.Get())
        if (auto list = DataManager::GetCharacterDataList())
            for (const Record<CharacterData>& c : *list)
                if (c && c->ID && *c->ID == id && c->m_Icon)
                    sprite->spriteName = *c->m_Icon;
    if (qv::GameObject* b = body.Get()) {
        // The old hop is killed and the body set back to zero, so a repeated call neither stacks
        // hops nor starts from mid-hop.
        qv::Tweens::Kill(b);
        b->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        qv::Tweens::Move(*b, glm::vec3(0.0f, -10.0f, 0.0f), 0.22f)
            ->SetEase(qv::Ease::OutQuad)
            ->SetLoops(-1, qv::LoopType::Yoyo);
    }
}

void PlayerItem::SetPlayerDir(bool isright) {
    // A negative x scale mirrors the face alone; the body keeps its scale.
    if (qv::UISprite* sprite = face.Get())
        sprite->GetTransform().SetLocalScale(glm::vec3(isright ? 1.0f : -1.0f, 1.0f, 1.0f));
}

void PlayerItem::UpdatePos(glm::vec2 pos) {
    GetTransform().SetLocalPosition(UILevel::ToContent(pos));
}

void PlayerItem::CloseItem() {
    if (qv::GameObject* b = body.Get())
        qv::Tweens::Kill(b);
    GetGameObject().SetActive(false);
}

}  // namespace quorvex
