/*
 * Keeps one standings row as plain values and copies them to the row's widgets. SetItem,
 * ResetInfo, UpdateInfo and SetDie only write the values; LateUpdate pushes them out, so the last
 * call before it decides what shows. A value that a method leaves alone carries over from the call
 * before.
 */
#include "game/ui/UIRankItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/core/GameManager.h"
#include "game/data/DataManager.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

void UIRankItem::DescribeFields(qv::FieldTableBuilder<UIRankItem>& b) {
    b.Name("UIRankItem")
        .Field("rankText", &UIRankItem::rankText)
        .Field("nameText", &UIRankItem::nameText)
        .Field("flag", &UIRankItem::flag)
        .Field("background", &UIRankItem::background)
        .Field("icon", &UIRankItem::icon);
}

// An unset widget is skipped. An empty sprite name keeps the sprite the widget already has, while
// its visibility is still written.
void UIRankItem::LateUpdate() {
    if (qv::UILabel* l = nameText.Get()) {
        l->SetText(nameLabel);
        l->color = nameColor;
    }
    if (qv::UILabel* l = rankText.Get()) {
        l->SetText(RankLabel);
        // The result screen's medals carry the rank; the number shows only where no medal does.
        l->GetGameObject().SetActive(RankLabelShown || !RankFlagShown);
    }
    if (qv::UISprite* s = flag.Get()) {
        if (!RankFlag.empty())
            s->spriteName = RankFlag;
        s->GetGameObject().SetActive(RankFlagShown);
    }
    if (qv::UISprite* s = icon.Get()) {
        if (!PlayerIcon.empty())
            s->spriteName = PlayerIcon;
        s->GetGameObject().SetActive(PlayerIconShown);
    }
    if (qv::UISprite* s = background.Get())
        s->color = bgColor;
}

// Ranks 1 to 3 get a medal, so rank 2 uses UI_jiesuan_icon_no.2; from rank 4 on the flag values
// stay as they were. While RankLabelShown is false, a medal hides the number.
void UIRankItem::SetItem(int rank, PlayerController* player) {
    if (player) {
        nameLabel = player->playerName;
        Record<CharacterData> character = DataManager::GetCharacterDataById(player->activeCharacterId);
        PlayerIcon = character && character->m_Icon ? *character->m_Icon : std::string();
        PlayerIconShown = true;
        nameColor = player->IsHumanRacer() ? GameDefine::PlayerNameColor : Grey;
    } else {
        nameLabel = "???";
        PlayerIconShown = false;
        nameColor = Grey;
    }
    if (rank >= 1 && rank <= 3) {
        RankFlag = "UI_jiesuan_icon_no." + std::to_string(rank);
        RankFlagShown = true;
    }
    RankLabel = std::to_string(rank);
}

void UIRankItem::ResetInfo(PlayerController& player, int index) {
    (void)index;
    nameLabel = player.playerName;
    bgColor = White;
    RankLabel = std::to_string(player.playerRank);
    RankLabelShown = true;
    RankFlagShown = false;
    nameColor = player.IsHumanRacer() ? GameDefine::PlayerNameColor : White;
}

void UIRankItem::UpdateInfo(PlayerController& player) {
    nameLabel = player.playerName;
    GameManager* gm = GameManager::Instance();
    const int live = gm ? gm->GetLivePlayerCount() : 0;
    const int rank = player.playerRank;
    // Rank 1 is tested first, so a sole survivor (rank 1, live 1) gets no mark. With 6 live, rank
    // 6 shows the mark and ranks 2 to 5 do not.
    if (rank == 1) {
        RankFlag = "UI_play_diyi";
        RankFlagShown = false;
    } else if (rank == live) {
        RankFlag = "UI_play_taotai";
        RankFlagShown = true;
    } else {
        RankFlagShown = false;
    }
    RankLabel = std::to_string(rank);
    // With 6 live, rank 6 keeps its normal colours and rank 7 turns grey. The separate test for
    // rank 1 keeps the leader from greying when live is 0, as it is without a GameManager.
    if (rank <= live || rank == 1) {
        nameColor = player.IsHumanRacer() ? GameDefine::PlayerNameColor : White;
        bgColor = White;
    } else {
        nameColor = Grey;
        bgColor = Grey;
    }
}

// RankLabel is not touched, so the row keeps the last number it was given.
void UIRankItem::SetDie(PlayerController& player) {
    nameLabel = player.playerName;
    nameColor = Grey;
    bgColor = Grey;
    RankFlagShown = false;
}

}  // namespace quorvex
