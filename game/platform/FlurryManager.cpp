/*
 * Turns race results, item unlocks, video buttons and tutorial steps into analytics triples that
 * all leave through Send, which drops them when no world is active or no Platform exists. Stage
 * events pass through SendStage first, where the season limit is checked and the current season
 * and stage are read from the progress store, so callers must report a race before those values
 * move on. OnRaceStart and OnRaceEnd also keep progress marks in that store, which hold one-time
 * events back from repeating.
 */
#include "game/platform/FlurryManager.h"

#include "engine/core/World.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/Platform.h"

namespace quorvex {

namespace {
// The store's ownership event, heard while a bridge is set (ReportUnlocks).
qv::EventToken& UnlockReports() {
    // Function-local, so it is built on first use, and the on and off calls of ReportUnlocks work
    // on the same token.
    static qv::EventToken token;
    return token;
}

int CurrentSeason() {
    return PlayerPrefsManager::GetCurSeason();
}
int CurrentStage() {
    return PlayerPrefsManager::GetCurStage();
}
}  // namespace

std::string FlurryManager::FormatSeasonRange(int season) {
    // Season 20 gives 19 / 10 = 1, so lo is 11 and the text "_11_20"; season 21 moves on to
    // "_21_30". Subtracting 1 first keeps the tens in the lower range.
    int lo = ((season - 1) / 10) * 10 + 1;
    return "_" + std::to_string(lo) + "_" + std::to_string(lo + 9);
}

std::string FlurryManager::FormatStageName(int season, int stage) {
    return std::to_string(season) + "_" + std::to_string(stage + 1);
}

std::string FlurryManager::getLevel() {
    return FormatSeasonRange(CurrentSeason());
}

std::string FlurryManager::GetCurStageName() {
    return FormatStageName(CurrentSeason(), CurrentStage());
}

void FlurryManager::Send(const std::string& title, const std::string& name, const std::string& value) {
    // Analytics must never create a world's worth of side effects where there is no game running
    // (data tools, tests of the progress store): without a world the event simply goes nowhere.
    if (!qv::World::Active())
        return;
    if (Platform* platform = Platform::Instance())
        platform->FlurryLogEventMap(title, name, value);
}

bool FlurryManager::StageEventsOn() {
    return CurrentSeason() <= MaxLevel;
}

void FlurryManager::SendStage(const char* eventName) {
    // In season 12 with stored stage 2, "play" is sent as ("Stage", "play_11_20", "12_3").
    if (StageEventsOn())
        Send(StageName, eventName + getLevel(), GetCurStageName());
}

void FlurryManager::StageFirstPlay() {
    SendStage("firstplay");
}

void FlurryManager::StagePlay() {
    SendStage("play");
}

void FlurryManager::StageWin(int currentAILevel) {
    SendStage("win");
    // Checked apart from the limit in SendStage: season 20 sends both events, season 21 only the
    // win.
    if (CurrentSeason() <= AIMaxLevel)
        Send(AIName, "level_" + GetCurStageName(), std::to_string(currentAILevel));
}

void FlurryManager::StageLose() {
    SendStage("lose");
}

void FlurryManager::FirstStageLose() {
    SendStage("first_lose");
}

void FlurryManager::StagePass() {
    SendStage("pass");
}

void FlurryManager::ReportUnlocks(bool on) {
    qv::EventToken& token = UnlockReports();
    if (!on) {
        token.Reset();
        return;
    }
    // Keeps the existing subscription when reporting is already on.
    if (token.Active())
        return;
    token = PlayerPrefsManager::ItemOwnedEvent.Subscribe(
        [](PlayerPrefsManager::OwnedItem kind, const std::string& id) {
            switch (kind) {
                case PlayerPrefsManager::OwnedItem::Character:
                    GetSkin(id);
                    break;
                case PlayerPrefsManager::OwnedItem::Bike:
                    GetBike(id);
                    break;
                case PlayerPrefsManager::OwnedItem::Tricks:
                    GetTricks(id);
                    break;
            }
        });
}

void FlurryManager::GetSkin(const std::string& id) {
    Send(ResName, "Skin", id);
}

void FlurryManager::GetBike(const std::string& id) {
    Send(ResName, "Bike", id);
}

void FlurryManager::GetTricks(const std::string& id) {
    Send(ResName, "Tricks", id);
}

void FlurryManager::VideoBtnShow(const std::string& showpos) {
    Send(ADName, "Ads_btn_show", showpos);
}

void FlurryManager::VideoBtnClick(const std::string& showpos) {
    Send(ADName, "Ads_show", showpos);
}

void FlurryManager::VideoBtnFinish(const std::string& showpos) {
    Send(ADName, "Ads_success", showpos);
}

void FlurryManager::InterAdsShow() {
    Send(ADName, "Ads_interstitial", "times");
}

void FlurryManager::TutorialStart() {
    Send(tutorialName, tutorialName, "Start");
}

void FlurryManager::TutorialTapStart() {
    Send(tutorialName, tutorialName, "TapStart");
}

void FlurryManager::TutorialFinish() {
    Send(tutorialName, tutorialName, "Finish");
}

void FlurryManager::TutorialStartBtnTap() {
    Send(tutorialName, tutorialName, "StartBtnTap");
}

void FlurryManager::OnRaceStart(GameDefine::GameMode mode) {
    if (mode != GameDefine::GameMode::battleRoyale)
        return;
    // Season 3, stage 4 gives 34. Codes stay distinct and rising only while stage is 0 to 9; a
    // stage of 10 would give 40, the code of season 4, stage 0.
    int stageCode = CurrentSeason() * 10 + CurrentStage();
    // The stored code is a high-water mark, so replaying an earlier stage sends only the play
    // event.
    if (PlayerPrefsManager::GetFlurryMaxLevel() < stageCode) {
        StageFirstPlay();
        PlayerPrefsManager::SetFlurryMaxLevel(stageCode);
    }
    StagePlay();
}

void FlurryManager::OnRaceEnd(GameDefine::GameMode mode, bool isBonusMode, int rank, int currentAILevel) {
    if (mode != GameDefine::GameMode::battleRoyale || isBonusMode)
        return;
    // Every rank other than 1, zero included, counts as a loss.
    if (rank == 1) {
        StageWin(currentAILevel);
        return;
    }
    StageLose();
    // One flag covers all stages, and it is set even when the season limit holds the event back.
    if (PlayerPrefsManager::GetFirstLose() != 1) {
        FirstStageLose();
        PlayerPrefsManager::SetFirstLose();
    }
}

}  // namespace quorvex
