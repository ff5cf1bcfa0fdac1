// The season map on the real main menu: the window it builds for the stored season, and the
// after-race animation driven through real races, the result screen and back to the menu.
#include "ScreenFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/ui/LevelPoint.h"
#include "game/ui/MapItem.h"
#include "game/ui/PlayerItem.h"
#include "game/ui/SeasonMapLayout.h"
#include "game/ui/UILevel.h"
#include "game/ui/UILevelLine.h"
#include "game/ui/UIResult.h"

namespace quorvex::test {
namespace {

// Loads the real game with a chosen season and stage, then checks what the season map shows at
// rest and after races. Each test stores its progress first, loads the game and waits for the main
// screen before it reads the map. Expected positions come from building the layout for the same
// season and converting it with ToContent, so no coordinates are fixed here. The race helpers play
// a full race and come back to the menu, where the test follows the animation until IsProgressFlag
// drops.
class SeasonMapTest : public ScreenFixture {
  protected:
    UILevel& Map() { return *ui->uimenu->uilevel; }
    // An inactive point counts as missing, so a point left over from another window gives null
    // just as an absent one does.
    LevelPoint* Point(const std::string& name) {
        qv::GameObject* o = world->Find("UIRoot/UIMenu/SeasonMap/Content/Points/" + name);
        return o && o->ActiveSelf() ? o->GetComponent<LevelPoint>() : nullptr;
    }
    // A missing line gives -1, which no expected fill from 0 to 1 can match, so the check fails
    // with a readable value.
    float Fill(int season) {
        qv::GameObject* o =
            world->Find("UIRoot/UIMenu/SeasonMap/Content/Lines/line_" + std::to_string(season));
        return o ? o->GetComponent<UILevelLine>()->uislider->Value() : -1.0f;
    }
    glm::vec3 Rider() { return Map().PlayerFlag->GetTransform().LocalPosition(); }
    // A null point gives -1 in every channel, so a comparison with a real colour fails instead of
    // crashing the test.
    static glm::vec4 Colour(LevelPoint* p) { return p ? p->BGSp->color : glm::vec4(-1.0f); }
    static bool Shown(const qv::Ref<qv::GameObject>& o) { return o && o->ActiveSelf(); }
    std::string Picture() { return Map().MapFlag->mapTex->texturePath; }

    // Racer 0 laps twice against one lap by racer 1. An ASSERT in here ends only this helper and
    // the calling test runs on, so the tests check the season, stage or flags after it.
    void WinRace() {
        StartRaceFromMenu();
        Lap(0);
        Lap(1);
        Lap(0);
        ASSERT_TRUE(WaitScreen(UIType::ResultUI, 20.0));
        ui->uiresult->OnClickNextMatchBtn();
        ASSERT_TRUE(WaitScreen(UIType::MainUI, 5.0));
    }
    // Racer 0 gets no lap here, and the result screen is left with Back() rather than the
    // next-match button.
    void LoseRace() {
        StartRaceFromMenu();
        Lap(1);
        Lap(2);
        ASSERT_TRUE(WaitScreen(UIType::ResultUI, 20.0));
        Back();
        ASSERT_TRUE(WaitScreen(UIType::MainUI, 5.0));
    }
    std::string MapNameOf(int season) { return *GameManager::CalSeasonLevelData(season)->MapName; }
};

TEST_F(SeasonMapTest, TheMenuBuildsTheWindowOfTheStoredSeason) {
    // The progress has to be stored before LoadGame, because the menu builds its window from it
    // while loading.
    SeasonManager::SetCurrentSeason(20);
    SeasonManager::SetCurrentStage(1);
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    UILevel& map = Map();
    // Season 20 gives a window that starts at 10, and season 40 below gives 30. BigLevel_9 is
    // therefore the nearest point outside this one.
    EXPECT_EQ(map.StartLevel, 10);
    EXPECT_EQ(map.CurLevel, 20);
    EXPECT_EQ(map.CurSubLevel, 1);
    const SeasonMapLayout::Window w = SeasonMapLayout::Build(20);
    EXPECT_EQ(map.BigLevelPointList.size(), w.seasons.size());
    EXPECT_EQ(map.EndLevel, w.endLevel);
    EXPECT_EQ(Point("BigLevel_9"), nullptr);
    ASSERT_NE(Point("BigLevel_10"), nullptr);
    ASSERT_EQ(map.CurLevelPoint.Get(), Point("BigLevel_20"));

    EXPECT_EQ(Colour(Point("BigLevel_19")), LevelPoint::FinishColor);
    // The big point stands for stage 0 of its season. At stage 1 it is already finished, and
    // SubLevel_20_1 is the current point.
    EXPECT_EQ(Colour(Point("BigLevel_20")), LevelPoint::FinishColor) << "its first stage is behind";
    EXPECT_EQ(Colour(Point("SubLevel_20_1")), LevelPoint::CurColor);
    EXPECT_TRUE(Shown(Point("SubLevel_20_1")->LightObj));
    EXPECT_EQ(Colour(Point("SubLevel_20_2")), LevelPoint::lockColor);
    LevelPoint* next = Point("BigLevel_21");
    EXPECT_EQ(Colour(next), LevelPoint::lockColor);
    EXPECT_TRUE(Shown(next->LockFlag));
    // Stages count from 0 in the code but from 1 on the labels: season 21 at stage 0 reads "21-1",
    // and stage 1 of season 20 reads "20-2".
    EXPECT_EQ(next->lockLabel->text, "21-1");
    EXPECT_FALSE(next->UnlockLabel->GetGameObject().ActiveSelf());
    EXPECT_EQ(Point("SubLevel_20_1")->UnlockLabel->text, "20-2");
    EXPECT_FLOAT_EQ(Fill(19), 1.0f);
    // One of three stages is done, so the line is filled to 1/3; the season before is full and the
    // one after is empty.
    EXPECT_FLOAT_EQ(Fill(20), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Fill(21), 0.0f);

    EXPECT_EQ(Rider(), UILevel::ToContent(*w.PointPos(20, 1)));
    // The picture marks the season to be reached next, so its place and its texture both come from
    // 21 while the rider stands in 20.
    EXPECT_EQ(map.MapFlag->GetTransform().LocalPosition(), UILevel::ToContent(w.Find(21)->point.pos));
    EXPECT_EQ(Picture(), "Textures/Maps/" + MapNameOf(21));
    EXPECT_FLOAT_EQ(map.SliderValue(), map.CalTargetViewPos());

    // Opening the menu again in the same window builds nothing; another window reuses the points.
    const std::size_t made = map.infoParent->GetTransform().ChildCount();
    ui->uimenu->CloseUI();
    SeasonManager::SetCurrentSeason(40);
    ui->uimenu->ShowUI();
    Frames(1);
    EXPECT_EQ(map.StartLevel, 30);
    ASSERT_NE(Point("BigLevel_40"), nullptr);
    EXPECT_EQ(Point("BigLevel_20"), nullptr);
    // The window spans well over two seasons, so building a fresh set of points would break this
    // limit; the slack covers small differences between windows.
    EXPECT_LE(map.infoParent->GetTransform().ChildCount(), made + 2) << "points are recycled, not made anew";
}

TEST_F(SeasonMapTest, WinningTheLastStageUnlocksTheNextSeason) {
    SeasonManager::SetCurrentSeason(2);  // two stages, no bonus level
    // With stages 0 and 1, this is the last one, so a win leads into season 3.
    SeasonManager::SetCurrentStage(1);
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    // This layout stays valid after the win: seasons 3 and 4 are looked up in it as well, since
    // the animation plays inside the window of season 2.
    const SeasonMapLayout::Window w = SeasonMapLayout::Build(2);
    EXPECT_EQ(Rider(), UILevel::ToContent(*w.PointPos(2, 1)));
    EXPECT_EQ(Picture(), "Textures/Maps/" + MapNameOf(3));
    WinRace();
    ASSERT_EQ(SeasonManager::CurrentSeason(), 3);
    UILevel& map = Map();
    EXPECT_TRUE(map.IsProgressFlag);
    EXPECT_FALSE(map.scrollview->Enabled()) << "no dragging while it plays";
    EXPECT_FALSE(ui->uimenu->InfoShown) << "the buttons wait for the animation";
    // The pointer is kept through the whole animation, and the check on CurLevelPoint below
    // expects the same object to become the current point.
    LevelPoint* next = Point("BigLevel_3");
    // This moment must fall while the lock is still bobbing and before the point changes colour,
    // so a change to the animation's timing may need a new value here.
    Seconds(0.7);
    EXPECT_TRUE(qv::Tweens::IsTweening(next->LockFlag.Get())) << "the lock bobs before it opens";
    EXPECT_EQ(Colour(next), LevelPoint::lockColor);
    ASSERT_TRUE(RunUntil([&] { return !map.IsProgressFlag; }, 6.0));
    EXPECT_EQ(Rider(), UILevel::ToContent(w.Find(3)->point.pos));
    EXPECT_FLOAT_EQ(Fill(2), 1.0f);
    EXPECT_EQ(Colour(Point("SubLevel_2_1")), LevelPoint::FinishColor);
    EXPECT_EQ(Colour(next), LevelPoint::CurColor);
    EXPECT_FALSE(Shown(next->LockFlag));
    EXPECT_EQ(map.CurLevel, 3);
    // A new season starts at stage 0, which is why the current point is the big one and not a sub
    // level.
    EXPECT_EQ(map.CurSubLevel, 0);
    EXPECT_EQ(map.CurLevelPoint.Get(), next);
    EXPECT_EQ(Picture(), "Textures/Maps/" + MapNameOf(4)) << "the picture moves on one season";
    EXPECT_EQ(map.MapFlag->GetTransform().LocalPosition(), UILevel::ToContent(w.Find(4)->point.pos));
    EXPECT_TRUE(map.scrollview->Enabled());
    EXPECT_TRUE(ui->uimenu->InfoShown);
    EXPECT_NEAR(map.SliderValue(), map.CalTargetViewPos(), 1e-4f) << "the view followed the rider";
}

TEST_F(SeasonMapTest, ALossMovesTheRiderBackOnlyFromALaterStage) {
    SeasonManager::SetCurrentSeason(4);  // three stages
    // Stage 2 is the last of the three, so the first loss goes back to 1 and the second to 0.
    SeasonManager::SetCurrentStage(2);
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    const SeasonMapLayout::Window w = SeasonMapLayout::Build(4);
    LoseRace();
    ASSERT_EQ(SeasonManager::CurrentStage(), 1);
    UILevel& map = Map();
    EXPECT_TRUE(map.IsProgressFlag);
    ASSERT_TRUE(RunUntil([&] { return !map.IsProgressFlag; }, 4.0));
    EXPECT_EQ(Rider(), UILevel::ToContent(*w.PointPos(4, 1)));
    // The line runs backwards too: at stage 1 of three it stands at 1/3.
    EXPECT_FLOAT_EQ(Fill(4), 1.0f / 3.0f);
    EXPECT_EQ(Colour(Point("SubLevel_4_1")), LevelPoint::CurColor);
    EXPECT_EQ(Colour(Point("SubLevel_4_2")), LevelPoint::lockColor);

    // Lost again at stage 1 → stage 0; then a loss at stage 0 plays nothing.
    LoseRace();
    // The menu is on screen before the rider has stopped, so the animation must end before the
    // next race starts.
    ASSERT_TRUE(RunUntil([&] { return !map.IsProgressFlag; }, 4.0));
    EXPECT_EQ(Rider(), UILevel::ToContent(*w.PointPos(4, 0)));
    LoseRace();
    // Checked with no waiting: at stage 0 there is nowhere to go back to, so the flag must be down
    // as soon as the menu shows.
    EXPECT_FALSE(map.IsProgressFlag);
    EXPECT_TRUE(ui->uimenu->InfoShown);
    EXPECT_EQ(Rider(), UILevel::ToContent(*w.PointPos(4, 0)));
}

}  // namespace
}  // namespace quorvex::test
