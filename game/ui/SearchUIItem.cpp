/*
 * Switches one search slot between waiting and showing a racer. Init forgets the racer and shows
 * LoadFlag; ShowPlayer swaps that for fakeobj and takes over the racer's name and picture. The
 * name reaches the label by way of NameLabel, which LateUpdate writes out on each call.
 */
#include "game/ui/SearchUIItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/data/DataManager.h"
#include "game/racer/PlayerController.h"
#include "game/ui/Tools.h"

namespace quorvex {

void SearchUIItem::DescribeFields(qv::FieldTableBuilder<SearchUIItem>& b) {
    b.Name("SearchUIItem")
        .Field("LoadFlag", &SearchUIItem::LoadFlag)
        .Field("fakeobj", &SearchUIItem::fakeobj)
        .Field("posindex", &SearchUIItem::posindex)
        .Field("nameText", &SearchUIItem::nameText)
        .Field("icon", &SearchUIItem::icon);
}

void SearchUIItem::Init() {
    GetGameObject().SetActive(true);
    player.Reset();
    // An empty NameLabel makes the next LateUpdate blank the label, so a reused slot drops the
    // previous racer's name.
    NameLabel.clear();
    if (qv::GameObject* fake = fakeobj.Get())
        fake->SetActive(false);
    if (qv::GameObject* flag = LoadFlag.Get())
        flag->SetActive(true);
}

void SearchUIItem::ShowPlayer(PlayerController* control, int index) {
    GetGameObject().SetActive(true);
    posindex = index;
    player = qv::Ref<PlayerController>(control);
    if (qv::GameObject* flag = LoadFlag.Get())
        flag->SetActive(false);
    if (qv::GameObject* fake = fakeobj.Get())
        fake->SetActive(true);
    // A null racer still ends the waiting look, but the old name and picture stay.
    if (!control)
        return;
    NameLabel = control->playerName;
    // The 3-D riding preview comes with the previews on render textures; until then the slot shows
    // the racer's character picture.
    Record<CharacterData> character = DataManager::GetCharacterDataById(control->activeCharacterId);
    if (character && character->m_Icon)
        Tools::SetSprite(icon, *character->m_Icon);
    control->ShowHeadName();
    control->SetRunState();
}

void SearchUIItem::LateUpdate() {
    Tools::SetText(nameText, NameLabel);
}

void SearchUIItem::DisableSearch() {
    // Only the picture goes; player and NameLabel are left alone until Init, so this call does not
    // change what IsShowingPlayer reports.
    if (qv::GameObject* fake = fakeobj.Get())
        fake->SetActive(false);
}

}  // namespace quorvex
