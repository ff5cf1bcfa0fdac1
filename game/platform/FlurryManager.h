#pragma once
#include <string>

#include "game/shared/GameDefine.h"

namespace quorvex {

/// The game's analytics events: one static operation per event, each building one (title, name,
/// value) triple and handing it to Platform::FlurryLogEventMap at once (no queue, no retry; with no
/// native part, or no active world, nothing happens). Nothing else in the game builds event texts.
///
/// "Range" below is the season range of the current season (getLevel, e.g. "_11_20") and "stage"
/// the current stage name (GetCurStageName, e.g. "3_1"), both read at the moment of sending.
/// Every "Stage" event is sent only while the current season is at most MaxLevel; the "AI" event
/// only while it is at most AIMaxLevel.
///
/// The current season and stage are read from the progress store (PlayerPrefsManager::GetCurSeason
/// and GetCurStage), the values the season manager keeps; once the season manager exists it is the
/// one to ask.
class FlurryManager {
  public:
    FlurryManager() = delete;

    /// Highest season that still sends "Stage" events.
    static constexpr int MaxLevel = 50;
    /// Highest season that still sends the "AI" event.
    static constexpr int AIMaxLevel = 20;
    /// Event titles.
    static constexpr const char* StageName = "Stage";
    static constexpr const char* ResName = "Resource";
    static constexpr const char* ADName = "Ads";
    static constexpr const char* tutorialName = "Tutorial";
    static constexpr const char* AIName = "AI";

    /// Video button positions (the value of the three "Ads" video events), one per screen.
    static constexpr const char* PosRaceAgain = "RaceAgain";
    static constexpr const char* PosBonusRaceAgain = "BonusRaceAgain";
    static constexpr const char* PosDailyBonus = "DailyBonus";
    static constexpr const char* PosGemStore = "Gem_Store";
    static constexpr const char* PosGemNotEnough = "Gem_NotEnough";
    static constexpr const char* PosExtraBox = "ExtraBox";
    static constexpr const char* PosKey9Choice3 = "Key9Choice3";
    static constexpr const char* PosProgressReward = "ProgressReward";

    /// Season range of `season`: "_{lo}_{lo + 9}" with lo = ((season − 1) / 10) × 10 + 1, integer
    /// division toward zero. Seasons 1..10 give "_1_10", 11..20 "_11_20".
    static std::string FormatSeasonRange(int season);
    /// Stage name "{season}_{stage + 1}": stage counts from 0, so the first stage of season 3 is "3_1".
    static std::string FormatStageName(int season, int stage);
    /// Season range of the current season.
    static std::string getLevel();
    /// Stage name of the current season and stage.
    static std::string GetCurStageName();

    /// ("Stage", "firstplay" + range, stage): first start ever of this stage (see OnRaceStart).
    static void StageFirstPlay();
    /// ("Stage", "play" + range, stage): every start of an elimination race.
    static void StagePlay();
    /// ("Stage", "win" + range, stage), then, while the season is at most AIMaxLevel,
    /// ("AI", "level_" + stage, `currentAILevel` in decimal): an elimination race won.
    /// `currentAILevel` is the opponent level in force when the level was created.
    static void StageWin(int currentAILevel);
    /// ("Stage", "lose" + range, stage): an elimination race lost.
    static void StageLose();
    /// ("Stage", "first_lose" + range, stage): the first loss ever (see OnRaceEnd).
    static void FirstStageLose();
    /// ("Stage", "pass" + range, stage): the stage skipped with the result screen's pass button.
    static void StagePass();

    /// While `on`, every item the progress store marks owned (PlayerPrefsManager::ItemOwnedEvent) is
    /// reported with GetSkin, GetBike or GetTricks. Platform::SetCurrentBridge switches it on with a
    /// bridge and off without one (there is nowhere to send to then). Calling it twice is harmless.
    static void ReportUnlocks(bool on);
    /// ("Resource", "Skin", id): a character became owned.
    static void GetSkin(const std::string& id);
    /// ("Resource", "Bike", id): a bike became owned.
    static void GetBike(const std::string& id);
    /// ("Resource", "Tricks", id): a trick became owned.
    static void GetTricks(const std::string& id);

    /// ("Ads", "Ads_btn_show", showpos): a screen's video button turned visible after being hidden.
    static void VideoBtnShow(const std::string& showpos);
    /// ("Ads", "Ads_show", showpos): a video button pressed and the video requested.
    static void VideoBtnClick(const std::string& showpos);
    /// ("Ads", "Ads_success", showpos): the video was watched to the end and the reward given.
    static void VideoBtnFinish(const std::string& showpos);
    /// ("Ads", "Ads_interstitial", "times"): an interstitial advert is shown.
    static void InterAdsShow();

    /// ("Tutorial", "Tutorial", "Start"): the tutorial race starts.
    static void TutorialStart();
    /// ("Tutorial", "Tutorial", "TapStart"): the player taps at the tutorial's start point.
    static void TutorialTapStart();
    /// ("Tutorial", "Tutorial", "Finish"): the tutorial level is finished.
    static void TutorialFinish();
    /// ("Tutorial", "Tutorial", "StartBtnTap"): the menu's start button pressed for the first time
    /// ever. The caller checks and sets the stored start-tap flag.
    static void TutorialStartBtnTap();

    /// Race start, from the race manager when a race begins (mode as chosen for it). Only for
    /// `battleRoyale`: with n = season × 10 + stage, when the stored FlurryMaxLevel is below n sends
    /// StageFirstPlay and stores n (stored even when the season is past MaxLevel, so the first-play
    /// event is never sent late); then sends StagePlay. Other modes: nothing.
    static void OnRaceStart(GameDefine::GameMode mode);
    /// Race end, from the screen manager when the race result is announced, before any reward screen.
    /// Only for `battleRoyale` and not a bonus level: rank 1 sends StageWin(currentAILevel); any other
    /// rank sends StageLose and, while the stored first-loss flag is not set, FirstStageLose and sets
    /// the flag. Other modes and bonus levels: nothing.
    static void OnRaceEnd(GameDefine::GameMode mode, bool isBonusMode, int rank, int currentAILevel);

  private:
    static void Send(const std::string& title, const std::string& name, const std::string& value);
    static void SendStage(const char* eventName);
    static bool StageEventsOn();
};

}  // namespace quorvex
