/*
 * Decides what follows a race and carries out the player's choice on the result screen.
 * OnRaceFinished records mode and rank, then either answers at once or enters NextAfter, which
 * walks the reward screens in enum order; each closed reward screen re-enters it through
 * OnRewardScreenClosed. The recorded values are kept because the season gets them only at the end
 * of that walk, possibly several screens later. Player choices run directly or, when an
 * interstitial was asked for, through a delayed routine that ends in a GameManager callback.
 */
#include "game/core/BetweenRaces.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "game/core/GameManager.h"
#include "game/core/IUIBlack.h"
#include "game/core/IUIManager.h"
#include "game/core/IUIResult.h"
#include "game/core/SeasonManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex {

namespace {

// The first unowned entry of a reward table from `start` on, else from the beginning; the table
// size when every entry is owned.
template <class Row, class Owned>
int ReaimTarget(const std::shared_ptr<const RecordList<Row>>& list, int start, Owned owned) {
    const int size = list ? int(list->size()) : 0;
    // A null row or one without a RewardID is never a target, and any state other than 1 counts as
    // not owned.
    auto unowned = [&](int i) {
        const Record<Row>& row = (*list)[std::size_t(i)];
        return row && row->RewardID && owned(*row->RewardID) != 1;
    };
    // With size 5, start 3 and only entry 1 unowned, this loop finds nothing and the next one
    // returns 1. A stored start equal to size, left from when everything was owned, skips straight
    // to the second loop, so entries added to the table later are still found.
    for (int i = std::max(start, 0); i < size; ++i)
        if (unowned(i))
            return i;
    for (int i = 0; i < size; ++i)
        if (unowned(i))
            return i;
    return size;
}

}  // namespace

// --- the after-race step -------------------------------------------------------------------------

AfterRaceScreen BetweenRaces::OnRaceFinished(GameMode mode, int rank) {
    lastMode = mode;
    lastRank = rank;
    // The tutorial leaves before ApplySeasonResult, so it never changes the season.
    if (gm.curGameMode == GameMode::tutorial)
        return AfterRaceScreen::Menu;
    if (gm.IsInBonusMode()) {
        ApplySeasonResult();
        return AfterRaceScreen::BonusResult;
    }
    FlurryManager::OnRaceEnd(mode, false, rank, gm.GetCurPlayAILevel());
    // A battle royale win postpones the season result, since the reward checks must still see the
    // stage just won. Menu is the lowest enum value, so passing it makes all three reward screens
    // eligible.
    if (rank == 1 && mode == GameMode::battleRoyale)
        return NextAfter(AfterRaceScreen::Menu);
    ApplySeasonResult();
    return AfterRaceScreen::Result;
}

AfterRaceScreen BetweenRaces::OnRewardScreenClosed(AfterRaceScreen closed) {
    switch (closed) {
        case AfterRaceScreen::GiftBox:
        case AfterRaceScreen::ChestRoom:
        case AfterRaceScreen::LevelReward:
            return NextAfter(closed);
        default:
            // Not a reward screen: nothing follows it in the chain.
            return closed;
    }
}

// Relies on the numeric order of AfterRaceScreen: closing GiftBox (2) skips the box check but
// still tests ChestRoom (3) and LevelReward (4). Reordering the enum would repeat or drop screens.
// The chest and level checks also store a new reward target, so they run only when their turn
// comes.
AfterRaceScreen BetweenRaces::NextAfter(AfterRaceScreen closed) {
    // Each check is made when the screen before it closes, in this order.
    if (closed < AfterRaceScreen::GiftBox && CheckShowBoxReward())
        return AfterRaceScreen::GiftBox;
    if (closed < AfterRaceScreen::ChestRoom && CheckShowChestRoom())
        return AfterRaceScreen::ChestRoom;
    if (closed < AfterRaceScreen::LevelReward && CheckShowRewardProgress())
        return AfterRaceScreen::LevelReward;
    ApplySeasonResult();
    return AfterRaceScreen::Result;
}

std::vector<AfterRaceScreen> BetweenRaces::ApplyRaceResult(GameMode mode, int rank) {
    std::vector<AfterRaceScreen> shown{OnRaceFinished(mode, rank)};
    // Ends because each answer has a higher value than the screen before it; the longest chain is
    // GiftBox, ChestRoom, LevelReward, Result.
    while (shown.back() == AfterRaceScreen::GiftBox || shown.back() == AfterRaceScreen::ChestRoom ||
           shown.back() == AfterRaceScreen::LevelReward)
        shown.push_back(OnRewardScreenClosed(shown.back()));
    return shown;
}

void BetweenRaces::ApplySeasonResult() {
    if (SeasonManager* seasons = SeasonManager::Instance())
        seasons->OnGameFinished(lastMode, lastRank);
}

// --- the player's choice -------------------------------------------------------------------------

void BetweenRaces::SetUserActionOnFinish(UserActionOnFinish userAction) {
    userActionOnFinish = userAction;
    using Action = UserActionOnFinish;
    switch (userAction) {
        case Action::TryAgain:
            // The stage test comes first, so a retry on any stage but 0 neither asks for an advert
            // nor restarts its pacing.
            if (SeasonManager::CurrentStage() == 0 && gm.ShowInterstitialAds())
                DelayShow(&GameManager::TryAgain);
            else
                TryAgain();
            break;
        case Action::Exit: {
            if (gm.ShowInterstitialAds())
                DelayShow(&GameManager::ActionExit);
            else
                ActionExit();
            SeasonManager* seasons = SeasonManager::Instance();
            // Runs in the same call as the choice itself; it does not wait for the delayed exit
            // when an advert was asked for.
            if (seasons && seasons->GameFinishState == GameFinishState::Failed)
                SeasonManager::DelOneStage();
            break;
        }
        case Action::NextLevel:
            if (gm.ShowInterstitialAds())
                DelayShow(&GameManager::NextLevel);
            else
                ActionExit();
            break;
        case Action::CompleteSeason:
            if (gm.ShowInterstitialAds())
                DelayShow(&GameManager::ActionExit);
            else
                ActionExit();
            break;
        case Action::Nothing:
            break;
    }
}

void BetweenRaces::DelayShow(void (GameManager::*callback)()) {
    gm.StartRoutine(DelayShowRoutine(callback));
}

qv::Routine BetweenRaces::DelayShowRoutine(void (GameManager::*callback)()) {
    co_await qv::Seconds{0.2f};
    // The black screen may call back after the manager is gone, so the lambda holds a Ref and does
    // nothing when it is empty.
    qv::Ref<GameManager> self(&gm);
    IUIBlack::Get().PlayBlack([self, callback] {
        if (GameManager* manager = self.Get())
            (manager->*callback)();
    });
}

void BetweenRaces::TryAgain() {
    IUIResult::Get().CloseUI();
    gm.StartSearching();
}

void BetweenRaces::ActionExit() {
    IUIResult::Get().CloseUI();
    IUIManager::Get().ShowMenu();
}

// --- reward-screen and daily-bonus decisions -----------------------------------------------------

bool BetweenRaces::CheckShowBoxReward() const {
    GameSettingManager* settings = GameSettingManager::Instance();
    if (settings && settings->useCustomMap)
        return false;
    const bool newStage = PlayerPrefsManager::GetBoxMaxLevelRewardNum() < GameManager::StageNumber();
    const int season = SeasonManager::CurrentSeason();
    const int stage = SeasonManager::CurrentStage();
    const int size = SeasonManager::LevelTableSize();
    // Seasons count from 1: with a table of 10 rows, season 10 still reads its row's flag for the
    // stage and season 11 goes to the formula below.
    if (season - 1 < size) {
        Record<LevelData> row = gm.curLevelData ? gm.curLevelData : SeasonManager::CalSeasonLevelData(season);
        return newStage && row && row->GetBoxRewardFlag(stage) == 1;
    }
    // Numbers the stages past the table, three to a season. With size 10, season 11 stage 2 gives
    // 33 + 2 - 30 - 3 = 2, and season 12 stage 1 gives 4. Season 11 stage 0 gives 0, which n > 0
    // rules out because 0 divides evenly by any delta.
    const int n = 3 * season + stage - 3 * size - 3;
    return newStage && n > 0 && n % GameDefine::BoxRewardLevelDelta == 0;
}

bool BetweenRaces::CheckShowChestRoom() {
    auto list = DataManager::GetSkinRewardDataList();
    const int index = ReaimTarget(list, PlayerPrefsManager::GetTargetSkinIndex(), [](const std::string& id) {
        return PlayerPrefsManager::GetCharacterState(id);
    });
    // The target is stored even when there are too few keys and the answer is false.
    PlayerPrefsManager::SetTargetSkinIndex(index);
    return PlayerPrefsManager::GetKeyNum() > 2;
}

bool BetweenRaces::CheckShowRewardProgress() {
    auto list = DataManager::GetBikeRewardDataList();
    const int size = list ? int(list->size()) : 0;
    const int index = ReaimTarget(list, PlayerPrefsManager::GetTargetrRewardIndex(),
                                  [](const std::string& id) { return PlayerPrefsManager::GetBikeState(id); });
    PlayerPrefsManager::SetTargetrRewardIndex(index);
    // An index equal to size means no bike is left to win, so the bar is not offered; an empty or
    // null table ends here too.
    return PlayerPrefsManager::GetMaxLevelRewardNum() < GameManager::StageNumber() && index < size;
}

bool BetweenRaces::CheckBonusShow() const {
    if (!gm.GamePlayedFlag() || PlayerPrefsManager::IsFinishBouns() ||
        PlayerPrefsManager::GetBonusFirstCheck() == 1)
        return false;
    return PlayerPrefsManager::IsNewDay(PlayerPrefsManager::GetBounsDay());
}

void BetweenRaces::GetTodayBonus() {
    // Lives to the end of the function, so both writes below fall within the batch.
    PlayerPrefsManager::Batch claim;
    PlayerPrefsManager::SetBounsday(PlayerPrefsManager::TodayDayNumber());
    PlayerPrefsManager::SetBounsTimes(PlayerPrefsManager::GetBounsTimes() + 1);
}

}  // namespace quorvex
