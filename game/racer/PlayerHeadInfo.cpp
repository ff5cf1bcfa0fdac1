/*
 * Switches a racer's floating widget between a name, a rank mark and nothing. Each change is
 * stored in the component's own fields first and then copied to whichever label and mark objects
 * are set, so the getters answer even without them. After Hide, Reset must run before a name or
 * mark can be seen, because the show methods never reactivate the widget object itself.
 */
#include "game/racer/PlayerHeadInfo.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

// Activates an object and every object below it (a widget may hold inactive parts).
void ActivateTree(qv::GameObject& object) {
    object.SetActive(true);
    // Recursion is needed because activating a parent leaves a child's own inactive flag as it
    // was.
    for (qv::Transform* child : object.GetTransform().Children())
        ActivateTree(child->GetGameObject());
}

}  // namespace

void PlayerHeadInfo::DescribeFields(qv::FieldTableBuilder<PlayerHeadInfo>& b) {
    b.Name("PlayerHeadInfo")
        .Field("NameLabel", &PlayerHeadInfo::NameLabel)
        .Field("RankFlag", &PlayerHeadInfo::RankFlag);
}

void PlayerHeadInfo::SetLabel(bool on) {
    nameEnabled = on;
    if (qv::GameObject* label = NameLabel.Get())
        label->SetActive(on);
}

void PlayerHeadInfo::SetMark(bool on) {
    rankEnabled = on;
    if (qv::GameObject* mark = RankFlag.Get())
        mark->SetActive(on);
}

void PlayerHeadInfo::Reset() {
    // Must come first: it also activates a label and mark lying below the widget, which the next
    // two calls switch off again.
    ActivateTree(GetGameObject());
    SetLabel(false);
    SetMark(false);
}

void PlayerHeadInfo::Hide() {
    SetLabel(false);
    SetMark(false);
    GetGameObject().SetActive(false);
}

void PlayerHeadInfo::ShowName(const std::string& namevalue, bool isai) {
    nameText = namevalue;
    SetLabel(true);
    SetMark(false);
    nameColor = isai ? glm::vec4(1.0f) : GameDefine::PlayerNameColor;
    if (qv::GameObject* o = NameLabel.Get())
        if (auto* label = o->GetComponent<qv::UILabel>()) {
            label->SetText(nameText);
            label->color = nameColor;
        }
}

// Changes only the sprite name; callers turn the mark on themselves.
void PlayerHeadInfo::SetMarkSprite(const char* name) {
    rankSprite = name;
    if (qv::GameObject* o = RankFlag.Get())
        if (auto* sprite = o->GetComponent<qv::UISprite>())
            sprite->spriteName = rankSprite;
}

void PlayerHeadInfo::HideName() {
    SetLabel(false);
}

void PlayerHeadInfo::SetCrown() {
    SetMarkSprite(CrownSprite);
    SetLabel(false);
    SetMark(true);
}

void PlayerHeadInfo::SetSkull() {
    SetMarkSprite(SkullSprite);
    SetLabel(false);
    SetMark(true);
}

void PlayerHeadInfo::DisableRankMarks() {
    SetLabel(false);
    SetMark(false);
}

void PlayerHeadInfo::BindTo(qv::Transform* targetTransform, float offset) {
    // Holds the object, not the transform; null clears the binding, though the offset is still
    // stored.
    target = targetTransform ? &targetTransform->GetGameObject() : nullptr;
    heightOffset = offset;
}

bool PlayerHeadInfo::Shown() const {
    // Also false while a parent of the widget is inactive.
    return GetGameObject().ActiveInHierarchy();
}

}  // namespace quorvex
