#include "game/ui/SearchUIItem.h"

#include "engine/core/GameObject.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

void SearchUIItem::DescribeFields(qv::FieldTableBuilder<SearchUIItem>& b) {
    b.Name("SearchUIItem")
        .Field("LoadFlag", &SearchUIItem::LoadFlag)
        .Field("fakeobj", &SearchUIItem::fakeobj)
        .Field("posindex", &SearchUIItem::posindex);
}

void SearchUIItem::Init() {
    GetGameObject().SetActive(true);
    player.Reset();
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
    if (!control)
        return;
    NameLabel = control->playerName;
    control->ShowHeadName();
    control->SetRunState();
}

void SearchUIItem::DisableSearch() {
    if (qv::GameObject* fake = fakeobj.Get())
        fake->SetActive(false);
}

}  // namespace quorvex
