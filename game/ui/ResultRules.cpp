/*
 * Turns a race outcome and the stored position into the result screen's choices, and refills the
 * daily video counter. Choose fills an Offer, taking its price from PassPrice; that price then
 * goes with the purse and video state into PassLooksActive and OnPass. Only ReadVideoTimes touches
 * stored data.
 */
#include "game/ui/ResultRules.h"

#include <algorithm>

#include "game/data/PlayerPrefsManager.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

ResultRules::Offer ResultRules::Choose(GameFinishState state, int season, int stage, int stagesInSeason,
                                       int rateState) {
    // The flags start false and the price at 0, so a case sets only what it switches on.
    Offer offer;
    switch (state) {
        case GameFinishState::SeasonCompleted:
            offer.seasonCompleted = true;
            offer.rating = rateState == 0 && std::find(std::begin(RatePoint), std::end(RatePoint), season) !=
                                                 std::end(RatePoint);
            break;
        case GameFinishState::LevelCompleted:
            offer.nextMatch = true;
            break;
        case GameFinishState::Failed:
            offer.passOffer = true;
            offer.passPrice = PassPrice(stagesInSeason, stage);
            offer.videoTryAgain = stage != 0;
            offer.freeTryAgain = stage == 0;
            offer.exitLater = true;
            break;
    }
    return offer;
}

int ResultRules::PassPrice(int stagesInSeason, int stage) {
    // With 4 stages and stage index 1 the price is 3 × PassLevelDiamond. The clamp keeps a stage
    // index beyond the count from giving a negative price.
    return std::max(0, stagesInSeason - stage) * GameDefine::PassLevelDiamond;
}

bool ResultRules::PassLooksActive(int coins, int price, bool videoReady, int videoTimes) {
    return coins >= price || (videoReady && videoTimes > 0);
}

ResultRules::PassPress ResultRules::OnPass(int coins, int price, bool videoReady, int videoTimes) {
    // Coins come first, so a player who can pay is not sent to a video. The conditions must match
    // PassLooksActive: it returns true exactly when the answer here is not Refuse.
    if (coins >= price)
        return PassPress::Pay;
    return videoReady && videoTimes > 0 ? PassPress::OpenVideoCoin : PassPress::Refuse;
}

UserActionOnFinish ResultRules::ExitAction(GameFinishState state) {
    return state == GameFinishState::SeasonCompleted ? UserActionOnFinish::CompleteSeason
                                                     : UserActionOnFinish::Exit;
}

int ResultRules::ExitSound(GameFinishState state) {
    return state == GameFinishState::SeasonCompleted ? 1 : 2;
}

int ResultRules::ReadVideoTimes() {
    const std::string today = PlayerPrefsManager::TodayDayNumber();
    // A clock set back to an earlier day does not hand out another day's videos.
    if (!PlayerPrefsManager::IsNewDay(PlayerPrefsManager::GetVideoCoinDay()))
        return PlayerPrefsManager::GetVideoCoinTimes();
    PlayerPrefsManager::Batch newDay;
    // The day is stored along with the refilled count; with the count alone, the next call would
    // see a new day again and refill once more.
    PlayerPrefsManager::SetVideoCoinday(today);
    PlayerPrefsManager::SetVideoCoinTimes(GameDefine::VideoCoinTimes);
    return GameDefine::VideoCoinTimes;
}

}  // namespace quorvex
