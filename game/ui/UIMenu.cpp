/*
 * Drives the main menu through plain state that one place paints: click handlers, ShowUI and the
 * coin methods write DiamondLabel, StoreTipShown, StartTipShown and CoinPulsing, and LateUpdate
 * copies them to the widgets. Awake wires the buttons, the name field and the count-up timer that
 * Update advances. ShowUI reloads the stored coins and name, then lets the daily bonus, the map's
 * progress animation or the buttons take over. Coin changes go to PlayerPrefsManager first, so the
 * label only follows the stored total.
 */
#include "game/ui/UIMenu.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UILabel.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/core/SceneResManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraController.h"
#include "game/shared/GameDefine.h"
#include "game/ui/IRewardScreens.h"
#include "game/ui/PlayerItem.h"
#include "game/ui/Tools.h"
#include "game/ui/UIBanner.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UILevel.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISetting.h"

namespace quorvex {

namespace {

constexpr auto* ButtonSound = &Tools::ButtonSound;

// The price of the next item of a kind: the price table's entry for how many are owned, its last
// entry past the end. True when something is left to buy and the coins cover it.
template <class Row, std::size_t N, class Owned, class Filter>
bool CanAffordNext(const std::shared_ptr<const RecordList<Row>>& list, const std::array<int, N>& prices,
                   int coins, Owned owned, Filter sold) {
    if (!list)
        return false;
    int count = 0, n = 0;
    for (const Record<Row>& row : *list) {
        // Rows skipped here enter neither number, so the owned ones stay a subset of those on sale
        // and n never exceeds count.
        if (!row || !row->ID || !sold(*row))
            continue;
        ++count;
        if (owned(*row->ID) == 1)
            ++n;
    }
    // Owning three items reads prices[3], the fourth entry. The clamp to N - 1 keeps the index in
    // range when more items are owned than prices exist, which needs N to be at least 1.
    const int price = prices[std::min<std::size_t>(std::size_t(n), N - 1)];
    // The n < count test is needed because the clamped price still looks affordable when
    // everything has been bought.
    return n < count && coins >= price;
}

}  // namespace

void UIMenu::DescribeFields(qv::FieldTableBuilder<UIMenu>& b) {
    b.Name("UIMenu")
        .Field("CoinSlipMaxTime", &UIMenu::CoinSlipMaxTime)
        .Field("coinLabel", &UIMenu::coinLabel)
        .Field("uilevel", &UIMenu::uilevel)
        .Field("coinPulse", &UIMenu::coinPulse)
        .Field("DiamondTra", &UIMenu::DiamondTra)
        .Field("nameField", &UIMenu::nameField)
        .Field("startButton", &UIMenu::startButton)
        .Field("settingButton", &UIMenu::settingButton)
        .Field("storeButton", &UIMenu::storeButton)
        .Field("StoreTipFlag", &UIMenu::StoreTipFlag)
        .Field("StartTipFlag", &UIMenu::StartTipFlag);
}

void UIMenu::Awake() {
    CoinTimer.OnTimeChange = [this](float t) { OnCoinTick(t); };
    // The last text comes from the store and not from TargetCoinNum, so the label ends on the real
    // total even if the coins changed during the count-up.
    CoinTimer.OnTimeUp = [this] { DiamondLabel = std::to_string(PlayerPrefsManager::GetCoin()); };
    startToken = Tools::OnClick(startButton, [this] { TapStart(); });
    settingToken = Tools::OnClick(settingButton, [this] { OnClickSetting(); });
    storeToken = Tools::OnClick(storeButton, [this] { OnClickStore(); });
    if (qv::UIInputField* field = nameField ? nameField->GetComponent<qv::UIInputField>() : nullptr)
        nameToken = field->OnSubmit.Subscribe([this](const std::string& typed) {
            NameInput = typed;
            SumitName();
        });
}

void UIMenu::LateUpdate() {
    Tools::SetText(coinLabel, DiamondLabel);
    Tools::SetActive(StoreTipFlag, StoreTipShown);
    Tools::SetActive(StartTipFlag, StartTipShown);
    // CoinPulsing works as a one-shot request: it is cleared as it is taken, and setting it
    // several times in a frame gives one pulse.
    if (CoinPulsing) {
        CoinPulsing = false;
        Pulse();
    }
}

void UIMenu::Pulse() {
    qv::GameObject* group = coinPulse.Get();
    // The count-up asks for a pulse on each tick. Ignoring requests while a tween runs lets the
    // pulse play out instead of restarting at scale 1 again and again.
    if (!group || qv::Tweens::IsTweening(group))
        return;
    group->GetTransform().SetLocalScale(glm::vec3(1.0f));
    // Two yoyo loops grow the group to 1.15 and bring it back to 1, about 0.24 s in all.
    qv::Tweens::Scale(*group, glm::vec3(1.15f), 0.12f)->SetLoops(2, qv::LoopType::Yoyo);
}

void UIMenu::Update() {
    CoinTimer.TimerUpdate(qv::Time::DeltaTime());
}

void UIMenu::OnCoinTick(float t) {
    // A span of zero or less would make the division below meaningless, so 1 second stands in.
    const float span = CoinSlipMaxTime > 0.0f ? CoinSlipMaxTime : 1.0f;
    // Going from 100 to 150 over 2 s, t = 0.5 gives 50 * 0.5 / 2 = 12.5, cut to 12, and the label
    // shows 112. Truncation is towards zero, so a falling count also stays on the start's side of
    // the exact value.
    const int shown = StartCoinNum + int(std::trunc(float(TargetCoinNum - StartCoinNum) * t / span));
    DiamondLabel = std::to_string(shown);
    CoinPulsing = true;
}

void UIMenu::TapStart() {
    CloseUI();
    if (GameManager* gm = GameManager::Instance())
        gm->StartSearching();
    // The flag is set on the first tap, so the event is sent once. ShowUI reads the same flag for
    // the start hint, which is therefore gone the next time the menu opens.
    if (PlayerPrefsManager::GetTutorialStartTapFlag() == 0) {
        PlayerPrefsManager::SetTutorialStartTapFlag();
        FlurryManager::TutorialStartBtnTap();
    }
    ButtonSound(1);
}

void UIMenu::OnClickSetting() {
    if (UIManager* ui = UIManager::Instance(); ui && ui->uisetting)
        ui->uisetting->ShowUI();
    ButtonSound(1);
}

void UIMenu::OnClickStore() {
    // The shop itself comes with the reward screens; visiting it clears the badge already.
    StoreTipShown = false;
    // With the stored flag at 0, CheckStoreTips leaves TipValue at 0, so reopening the menu does
    // not bring the badge back until the flag is set again.
    PlayerPrefsManager::SetShowTips(0);
    ButtonSound(1);
}

std::string UIMenu::CleanName(const std::string& typed) {
    std::string out;
    std::size_t points = 0;
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        // The lead byte gives the sequence length: 0xC3 >> 5 is 0x6, so two bytes. A continuation
        // byte on its own, or 0xF8 and above, matches no pattern and gives 0.
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length check also covers a sequence cut off by the end of the text, which keeps the
        // typed[i + k] reads below in range.
        if (len == 0 || i + len > typed.size()) {
            ++i;  // a stray byte of broken UTF-8 is dropped
            continue;
        }
        bool valid = true;
        for (std::size_t k = 1; k < len; ++k)
            valid = valid && (static_cast<unsigned char>(typed[i + k]) >> 6) == 0x2;
        const bool dropped = !valid || (len == 1 && (c < 0x20 || c == 0x7F || c == '[' || c == ']'));
        if (!dropped) {
            // The limit counts code points and is tested before appending, so a multi-byte
            // character is never split and dropped characters use up no room.
            if (points == MaxNameLength)
                break;
            out.append(typed, i, len);
            ++points;
        }
        // After a broken sequence only the lead byte is skipped, so the bytes behind it are looked
        // at again: 0xC3 followed by 'A' loses 0xC3 and keeps 'A'.
        i += valid ? len : 1;
    }
    return out;
}

void UIMenu::SumitName() {
    // The cleaned text replaces NameInput as well, so GetUserName returns the same name that is
    // stored.
    NameInput = CleanName(NameInput);
    PlayerPrefsManager::SetPlayerName(NameInput);
}

void UIMenu::ShowUI() {
    UIManager::CurrentUIType = UIType::MainUI;
    GetGameObject().SetActive(true);
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayMenuMusic();
    // The buttons are reset before the decision below, because ShowInfoAnima may run within this
    // same call and must have the last word.
    HideInfoAnima();
    if (UILevel* map = uilevel.Get()) {
        // Progress that moved without a race to animate (a skipped season, the tutorial) shows at once.
        if (!ShowLevelProgress)
            map->ResyncPosition();
        map->InitInfo();
        map->UpdatePlayerInfo();
        map->ShowViewPos();
    }
    if (CameraController* camera = CameraController::Instance())
        camera->SetCamClearFlags(false);
    if (SceneResManager* scenery = SceneResManager::Instance())
        scenery->HideSceneOther();
    if (CoinManager* coins = CoinManager::Instance())
        coins->ClearCoin();
    DiamondLabel = std::to_string(PlayerPrefsManager::GetCoin());
    NameInput = PlayerPrefsManager::GetPlayerName();
    if (qv::UIInputField* field = nameField ? nameField->GetComponent<qv::UIInputField>() : nullptr)
        field->SetValue(NameInput);
    // The daily bonus lets the menu go on when it closes.
    GameManager* gm = GameManager::Instance();
    // ShowBonus is called only when a bonus is due. If there is no game manager, no bonus due or
    // the bonus did not open, the menu goes on by itself; otherwise the buttons would never come
    // in.
    if (!(gm && gm->CheckBonusShow() && IRewardScreens::Get().ShowBonus()))
        ShowLevelProgerss();
    StartTipShown = PlayerPrefsManager::GetTutorialStartTapFlag() == 0;
    // TipValue must be recomputed before the badge reads it, since the coins may have changed
    // while the menu was closed.
    CheckStoreTips();
    StoreTipShown = TipValue > 0;
    if (Platform* platform = Platform::Instance())
        platform->ShowFeatureView();
    if (UIManager* ui = UIManager::Instance(); ui && ui->uibanner)
        ui->uibanner->ShowUI();
}

void UIMenu::CloseUI() {
    if (UILevel* map = uilevel.Get(); map && map->PlayerFlag)
        map->PlayerFlag->CloseItem();
    GetGameObject().SetActive(false);
    // The banner advert belongs to the menu: its strip goes with it.
    if (UIManager* ui = UIManager::Instance(); ui && ui->uibanner)
        ui->uibanner->GetGameObject().SetActive(false);
    if (UIFXManager* fx = UIFXManager::Instance())
        fx->HideLevelUnlockEffect();
}

void UIMenu::ShowLevelProgerss() {
    UILevel* map = uilevel.Get();
    if (!ShowLevelProgress || !map) {
        ShowInfoAnima();
        return;
    }
    // The map brings the buttons in when its animation ends.
    UIManager* ui = UIManager::Instance();
    // Without a screen manager the race counts as not won.
    map->ShowGameFinish(ui && ui->GetLastWin());
}

void UIMenu::ShowInfoAnima() {
    InfoShown = true;
    // The request is spent only once the buttons come in, so the next opening does not replay the
    // same race's progress.
    ShowLevelProgress = false;
}

void UIMenu::HideInfoAnima() {
    InfoShown = false;
}

void UIMenu::UpdateCoin(int value) {
    PlayerPrefsManager::AddCoin(value, true);
    DiamondLabel = std::to_string(PlayerPrefsManager::GetCoin());
    CoinPulsing = true;
}

void UIMenu::UpdateCoinWithTime(int CoinAddValue, float maxtime) {
    // The start is read before the coins are added and the target read back after, so the whole
    // sum is stored at once and only the label lags. A second call during a count-up starts from
    // the full stored total: after 100 + 50, adding 30 counts from 150 to 180.
    StartCoinNum = PlayerPrefsManager::GetCoin();
    PlayerPrefsManager::AddCoin(CoinAddValue, true);
    TargetCoinNum = PlayerPrefsManager::GetCoin();
    // OnCoinTick divides by this value, so it has to match the duration given to the timer.
    CoinSlipMaxTime = maxtime;
    CoinTimer.SetTimerStart(maxtime, true);
    CoinPulsing = true;
}

void UIMenu::CheckStoreTips() {
    TipValue = 0;
    if (PlayerPrefsManager::GetShowTips() == 0)
        return;
    const int coins = PlayerPrefsManager::GetCoin();
    auto all = [](const auto&) { return true; };
    // Characters whose m_Aiuse is not 0 are left out of the sale. The three results add up as
    // separate bits: an affordable character and trick give 2 + 8 = 10.
    if (CanAffordNext(DataManager::GetCharacterDataList(), GameDefine::CharacterPrices, coins,
                      PlayerPrefsManager::GetCharacterState,
                      [](const CharacterData& c) { return c.m_Aiuse == 0; }))
        TipValue += 2;
    if (CanAffordNext(DataManager::GetBikeDataList(), GameDefine::BikePrices, coins,
                      PlayerPrefsManager::GetBikeState, all))
        TipValue += 4;
    if (CanAffordNext(DataManager::GetTricksDataList(), GameDefine::TricksPrices, coins,
                      PlayerPrefsManager::GetTricksState, all))
        TipValue += 8;
}

}  // namespace quorvex
