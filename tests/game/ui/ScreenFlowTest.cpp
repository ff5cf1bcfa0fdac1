// Journeys through the real screens of the game scene: the loading bar, the first launch's
// tutorial, the menu, the search, the HUD, the result screen and the back key.
#include <algorithm>

#include "ScreenFixture.h"
#include "game/core/TutorialsManager.h"
#include "game/ui/SearchUIItem.h"
#include "game/ui/UIBanner.h"
#include "game/ui/UIBlack.h"
#include "game/ui/UIExit.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIRankItem.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISearch.h"
#include "game/ui/UITutorial.h"

namespace quorvex::test {
namespace {

bool Shown(const qv::Ref<qv::GameObject>& o) {
    return o && o->ActiveInHierarchy();
}

class ScreenFlowTest : public ScreenFixture {};

TEST_F(ScreenFlowTest, FirstLaunchRidesTheTutorialAndReturnsToTheMenuWithoutAResult) {
    LoadGame(/*tutorialDone=*/false);
    EXPECT_EQ(UIManager::CurrentUIType, UIType::LoadingUI);
    // The bar goes on from 40 % and is full a second later.
    Seconds(0.9);
    EXPECT_EQ(UIManager::CurrentUIType, UIType::LoadingUI);
    Seconds(0.2);
    EXPECT_EQ(UIManager::CurrentUIType, UIType::GameUI) << "the tutorial starts instead of the menu";
    EXPECT_EQ(gm->curGameMode, GameDefine::GameMode::tutorial);
    EXPECT_TRUE(ui->uiTutorial->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(ui->IsBackListnerEnable()) << "the overlay turns the back key off";
    EXPECT_FALSE(Shown(ui->uigame->RankObj)) << "no standings in the tutorial";
    EXPECT_EQ(ui->uiTutorial->InfoLabel, "Welcome to Quorvex!");

    gm->TutorialTapStart();
    ASSERT_TRUE(RunUntil([this] { return gm->GetPlayer()->IsPlayerAlive(); }, 5.0));
    Lap(0);
    ASSERT_TRUE(WaitScreen(UIType::MainUI, 20.0));
    EXPECT_TRUE(ui->uimenu->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(ui->uigame->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(ui->uiTutorial->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(ui->IsBackListnerEnable());
    EXPECT_FALSE(ui->uimenu->ShowLevelProgress) << "no map progress after the tutorial";
    EXPECT_EQ(std::count(screens.begin(), screens.end(), UIType::ResultUI), 0);
    EXPECT_EQ(PlayerPrefsManager::GetTutorialFlag(), 1);
}

TEST_F(ScreenFlowTest, WithTheTutorialDoneTheLoadingBarOpensTheMenu) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI, 2.0));
    EXPECT_EQ(screens.front(), UIType::LoadingUI);
    EXPECT_FALSE(ui->uiresult->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(ui->uimenu->DiamondLabel, std::to_string(PlayerPrefsManager::GetCoin()));
    EXPECT_TRUE(ui->uimenu->InfoShown);
    EXPECT_GT(ui->uibanner->height, 0);
}

TEST_F(ScreenFlowTest, TheSearchIntroducesEveryRacerThenTheHudOpens) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    ui->uimenu->NameInput = "Ann";
    ui->uimenu->TapStart();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::SearchUI);
    EXPECT_FALSE(ui->uimenu->GetGameObject().ActiveInHierarchy());
    UISearch& search = *ui->uisearch;
    EXPECT_EQ(search.TipsLabel.rfind("Hot Tip: ", 0), 0u);
    Frames(1);
    EXPECT_EQ(search.SearchItemList[0]->NameLabel, "Ann") << "the human at once, with the menu's name";
    EXPECT_FALSE(search.SearchItemList[1]->IsShowingPlayer());
    const double opened = qv::Time::GameTime();
    ASSERT_TRUE(WaitScreen(UIType::GameUI, 5.0));
    const double took = qv::Time::GameTime() - opened;
    EXPECT_GE(took, 2.2 - 0.05);
    EXPECT_LE(took, 3.4 + 0.05);
    EXPECT_FALSE(search.GetGameObject().ActiveInHierarchy());
    // The HUD: three standings rows (the scene gives two; the third is cloned), laps hidden.
    UIGame& hud = *ui->uigame;
    ASSERT_EQ(hud.RankItemList.size(), 3u);
    EXPECT_EQ(hud.RankItemList[2]->GetGameObject().Name(), "RankItem02");
    EXPECT_TRUE(Shown(hud.RankObj));
    EXPECT_FALSE(Shown(hud.LapObj));
    EXPECT_EQ(hud.RankItemList[0]->nameLabel, "Ann");
    // The countdown: ready, then GO, then hidden when the race starts.
    ASSERT_TRUE(RunUntil([&] { return hud.GoShown; }, 4.0));
    EXPECT_EQ(hud.TimeLabel, "GO");
    ASSERT_TRUE(RunUntil([this] { return gm->GetPlayer()->IsPlayerAlive(); }, 2.0));
    EXPECT_FALSE(Shown(hud.TimeCountDownObject));
}

TEST_F(ScreenFlowTest, ALossGoesStraightToTheResultScreenWithItsOffers) {
    SeasonManager::SetCurrentSeason(2);  // season 1 has a single stage
    SeasonManager::SetCurrentStage(1);
    LoadGame();
    StartRaceFromMenu();
    Lap(1);
    Lap(2);  // the second-to-last completes the lap: the human is out
    ASSERT_TRUE(WaitScreen(UIType::ResultUI, 20.0));
    UIResult& result = *ui->uiresult;
    EXPECT_FALSE(ui->uigame->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(result.TitleFlag, "UI_jiesuan_defeat");
    EXPECT_TRUE(Shown(result.PassLevelObj));
    EXPECT_TRUE(Shown(result.tryAgainVideoButtons)) << "a later stage offers the video try-again";
    EXPECT_FALSE(Shown(result.tryAgainWithoutVideoButton));
    EXPECT_TRUE(Shown(result.NoVideoBtn)) << "no video is ready";
    EXPECT_EQ(result.PassLevelSp, GameDefine::BtnNo);
    EXPECT_EQ(result.PassDiamond, (SeasonManager::StageCountInCurrentSeason() - 1) * 500);
    EXPECT_FALSE(Shown(result.ExitBtn));
    Seconds(2.1);
    EXPECT_TRUE(Shown(result.ExitBtn)) << "the exit button comes 2 s after opening";
    // The bottom row is the first out (the human), the top rows nobody reached yet: "???".
    EXPECT_EQ(result.RankItemsList[2]->nameLabel, gm->GetPlayer()->playerName);
    // The greyed pass only wiggles.
    result.OnClickPassBtn();
    EXPECT_EQ(result.wiggles, 1);
    EXPECT_EQ(UIManager::CurrentUIType, UIType::ResultUI);
    // Back key: exit after a loss — one stage back, to the menu.
    Back();
    ASSERT_TRUE(WaitScreen(UIType::MainUI, 5.0));
    EXPECT_EQ(SeasonManager::CurrentStage(), 0);
}

TEST_F(ScreenFlowTest, AWinShowsVictoryAndTheNextMatchLeadsToTheMenu) {
    SeasonManager::SetCurrentSeason(2);
    LoadGame();
    StartRaceFromMenu();
    Lap(0);
    Lap(1);  // the third is out
    Lap(0);  // the human wins the final lap
    ASSERT_TRUE(WaitScreen(UIType::ResultUI, 20.0));
    UIResult& result = *ui->uiresult;
    EXPECT_EQ(result.TitleFlag, "UI_jiesuan_victory");
    EXPECT_TRUE(Shown(result.nextMatchButton));
    EXPECT_FALSE(Shown(result.PassLevelObj));
    EXPECT_EQ(result.RankItemsList[0]->RankFlag, "UI_jiesuan_icon_no.1");
    EXPECT_TRUE(ui->GetLastWin());
    EXPECT_EQ(SeasonManager::CurrentStage(), 1) << "the season moved on when the result opened";
    result.OnClickNextMatchBtn();
    ASSERT_TRUE(WaitScreen(UIType::MainUI, 5.0));
    // The race end was reported by the screen manager: a win event for stage 1.
    const auto events = bridge->Events();
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const auto& e) { return e.title == "Stage" && e.name.rfind("win", 0) == 0; }));
}

TEST_F(ScreenFlowTest, TheBackKeyOpensAndCancelsTheExitDialogAndDoesNothingInARace) {
    LoadGame();
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::LoadingUI) << "nothing during the loading bar";
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::ExitUI);
    EXPECT_TRUE(ui->uiexit->GetGameObject().ActiveInHierarchy());
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::MainUI);
    EXPECT_FALSE(ui->uiexit->GetGameObject().ActiveInHierarchy());
    // The settings close with the back key too.
    ui->uimenu->OnClickSetting();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::SettingUI);
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::MainUI);
    ui->uimenu->TapStart();
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::SearchUI) << "nothing during the search";
    ASSERT_TRUE(WaitScreen(UIType::GameUI, 5.0));
    Back();
    EXPECT_EQ(UIManager::CurrentUIType, UIType::GameUI) << "nothing during a race";
    EXPECT_FALSE(ui->uiexit->GetGameObject().ActiveInHierarchy());
    // While the black transition plays the back key is off.
    ui->uiblack->PlayBlack(nullptr);
    EXPECT_FALSE(ui->IsBackListnerEnable());
    Seconds(1.0);
    EXPECT_TRUE(ui->IsBackListnerEnable());
}

TEST_F(ScreenFlowTest, AStandInShellKeepsTheScreensClosed) {
    AutoPlay::Options play;
    AutoPlay::Configure(play);
    PlayerPrefsManager::SetToturialFinish();
    world = std::make_unique<qv::World>();
    physics = std::make_unique<qv::PhysicsWorld>(*world);
    ASSERT_TRUE(qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1));
    ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->IsPassive());
    world->RunFrame(1.0 / 60.0);
    EXPECT_FALSE(ui->uiload->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(ui->uimenu->GetGameObject().ActiveInHierarchy());
    AutoPlay::Reset();
}

}  // namespace
}  // namespace quorvex::test
