#include "game/core/TutorialsManager.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/app/GameApp.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialPoint.h"
#include "game/racer/RaceHarness.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex::test {
namespace {

using State = GameDefine::PlayerState;

// The tutorial on a real racer: a test track (AddTrack) or the shipped tutorial level, the race manager with
// the racer as its human rider, the scene's switches, the tutorial manager with its start stop, and the
// recording hint overlay. The progress store is a fresh one on disk.
class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-tutorial-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        profile = pattern;
        ASSERT_TRUE(qv::KeyValueStore::Main().Open(qv::KeyValueStore::ProfileFileIn(profile)));
        PlayerPrefsManager::ResetCachesForTests();
        DataManager::Reset();
        GameApp::RegisterComponents();  // the racer template's trigger handler and controllers too

        h = std::make_unique<RaceHarness>();
        qv::World& w = h->GetWorld();
        settings = w.CreateObject("GameSettingManager")->AddComponent<GameSettingManager>();
        settings->showTutorial = true;
        racer = &h->PlaceRacer();
        manager = w.CreateObject("GameManager")->AddComponent<GameManager>();
        manager->players = {racer};
        qv::GameObject* tutorialObject = w.CreateObject("TutorialsManager");
        tutorial = tutorialObject->AddComponent<TutorialsManager>();
        qv::GameObject* start = w.CreateObject("StartPoint", tutorialObject);
        start->AddComponent<TutorialPoint>()->CurTutorialType = TutorialType::start;
        tutorial->StartPoint = start->GetComponent<TutorialPoint>();
    }
    void TearDown() override {
        h.reset();
        qv::Time::SetTimeScale(1.0f);
        DataManager::Reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        std::error_code ec;
        std::filesystem::remove_all(profile, ec);
    }

    /// The test track: ground, and a wall from x = 30 to 32 (as test_wall).
    void AddTrack() {
        h->AddFlatGround();
        h->AddWall(30, 32);
    }
    /// A stop of `type`: a trigger volume from x = `fromX` to `toX`, 8 high.
    qv::GameObject* AddStop(TutorialType type, float fromX, float toX) {
        qv::GameObject* stop = h->AddBox("Stop", {(fromX + toX) * 0.5f, 4.0f, 0.0f},
                                         {toX - fromX, 8.0f, 4.0f}, qv::Layers::Trigger);
        stop->GetComponent<qv::BoxCollider>()->SetTrigger(true);
        stop->AddComponent<TutorialPoint>()->CurTutorialType = type;
        return stop;
    }
    /// Runs until the game is stopped for a tap (at most `seconds` of game time).
    bool RunToStop(double seconds) {
        return h->StepUntil([] { return qv::Time::TimeScale() == 0.0f; }, seconds);
    }
    void Tap() {
        qv::Input::InjectPointerDown();
        h->Step(2);  // the press, then the release
    }
    /// Starts the tutorial and its race through the start stop, as the loading screen, the race
    /// manager's countdown and the player's first tap do.
    void StartTutorialRace() {
        AddTrack();
        ASSERT_TRUE(tutorial->CheckShowTutorial());
        h->Step(1);
        RaceEvents::LevelCreatedEvent.Invoke(nullptr);
        tutorial->ShowTapStart();
        h->Step(30);
        ASSERT_FALSE(racer->isGamePlaying) << "the race waits for the tap";
        Tap();
        ASSERT_TRUE(racer->isGamePlaying);
    }

    std::filesystem::path profile;
    std::unique_ptr<RaceHarness> h;
    RecordingLevelScreens screens;
    GameSettingManager* settings = nullptr;
    PlayerController* racer = nullptr;
    GameManager* manager = nullptr;
    TutorialsManager* tutorial = nullptr;
};

TEST_F(TutorialTest, TheTutorialStartsOnlyWhileItIsDueAndAllowed) {
    struct Case {
        bool showTutorial;
        int storedFlag;
        bool starts;
    };
    for (const Case& c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.showTutorial) + " " + std::to_string(c.storedFlag));
        tutorial->GetGameObject().SetActive(true);
        tutorial->IsShowTutorialFlag = false;
        tutorial->player = nullptr;
        settings->showTutorial = c.showTutorial;
        qv::KeyValueStore::Main().SetInt("Toturial", c.storedFlag);
        manager->curGameMode = GameDefine::GameMode::battleRoyale;

        EXPECT_EQ(tutorial->CheckShowTutorial(), c.starts);
        EXPECT_EQ(tutorial->IsShowTutorialFlag, c.starts);
        EXPECT_EQ(tutorial->GetGameObject().ActiveSelf(), c.starts) << "otherwise the manager goes away";
        EXPECT_EQ(manager->curGameMode == GameDefine::GameMode::tutorial, c.starts);
        EXPECT_EQ(tutorial->player.Get(), c.starts ? racer : nullptr);
    }
}

TEST_F(TutorialTest, AJumpStopHoldsTheGameUntilTheTapThatJumps) {
    AddStop(TutorialType::jump, 22.5f, 23.5f);
    StartTutorialRace();
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"ShowInfo start", "HideInfo"}));
    EXPECT_FALSE(tutorial->StartPoint->GetGameObject().ActiveSelf()) << "the start stop is used up";

    // A tap away from any stop does nothing.
    h->StepSeconds(0.5);
    Tap();
    h->StepSeconds(0.3);
    EXPECT_EQ(h->State(), State::OnGround);

    ASSERT_TRUE(RunToStop(4.0));
    EXPECT_TRUE(tutorial->CanTapFlag);
    EXPECT_EQ(screens.calls.back(), "ShowInfo jump");
    const glm::vec3 stoppedAt = h->Position();
    const double stoppedTime = qv::Time::GameTime();
    h->Step(60);
    EXPECT_EQ(h->Position(), stoppedAt) << "nothing moves while the game waits";
    EXPECT_EQ(qv::Time::GameTime(), stoppedTime);
    EXPECT_EQ(h->State(), State::OnGround);

    Tap();
    EXPECT_EQ(qv::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(tutorial->CanTapFlag);
    EXPECT_FALSE(tutorial->CurPoint);
    EXPECT_EQ(screens.calls.back(), "HideInfo");
    h->StepSeconds(0.1);
    EXPECT_EQ(h->State(), State::OnAir) << "the waited-for tap jumps";
    EXPECT_GT(h->Position().y, stoppedAt.y);
}

// Jump into the wall, then climb: the game stops after each 0.1 s of game time spent climbing, and
// each tap grants exactly 0.1 s more.
TEST_F(TutorialTest, AClimbingStopGrantsOneTenthOfASecondPerTap) {
    AddStop(TutorialType::jump, 21.0f, 22.0f);
    AddStop(TutorialType::climbingup, 25.0f, 30.0f);
    StartTutorialRace();
    ASSERT_TRUE(RunToStop(4.0));
    Tap();  // the jump into the wall

    // Climbing time counts only while the racer is on the wall.
    double climbing = 0.0;
    double lastTime = qv::Time::GameTime();
    const bool stopped = h->StepUntil(
        [&] {
            const double now = qv::Time::GameTime();
            if (racer->GetState() == State::ClimbingUp || racer->GetState() == State::ClimbingDown)
                climbing += now - lastTime;
            lastTime = now;
            return qv::Time::TimeScale() == 0.0f;
        },
        3.0);
    ASSERT_TRUE(stopped);
    ASSERT_TRUE(tutorial->isClimbingUp);
    EXPECT_NEAR(climbing, 0.1, 1.5 / 60.0);
    EXPECT_EQ(screens.calls.back(), "ShowInfo climbingup");
    const float left = tutorial->ClimbingTime;
    h->Step(30);
    EXPECT_EQ(tutorial->ClimbingTime, left) << "the timer stands while the game waits";
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "ShowInfo climbingup"), 1)
        << "one stop, one hint";

    Tap();
    EXPECT_EQ(qv::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(tutorial->ClimbingTime, tutorial->DelClimbTime);
    EXPECT_EQ(tutorial->CurPoint->CurTutorialType, TutorialType::climbingup) << "the stop stays current";
}

TEST_F(TutorialTest, TheFinishStopMarksTheTutorialDoneAndTapsJumpAgain) {
    qv::GameObject* finish = AddStop(TutorialType::Finish, 15.0f, 16.0f);
    StartTutorialRace();
    ASSERT_TRUE(h->StepUntil([&] { return !tutorial->IsShowTutorialFlag; }, 3.0));
    EXPECT_EQ(screens.calls.back(), "ShowInfo Finish");
    EXPECT_EQ(PlayerPrefsManager::GetTutorialFlag(), 1) << "done before the lap is";
    EXPECT_TRUE(tutorial->CanTapFlag);
    h->StepSeconds(0.6);
    EXPECT_FALSE(finish->ActiveSelf()) << "left behind, the stop goes";

    Tap();
    h->StepSeconds(0.1);
    EXPECT_EQ(h->State(), State::OnAir) << "after the tutorial a tap jumps";

    tutorial->HideTutorial();
    EXPECT_FALSE(tutorial->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// The shipped tutorial level ridden through the real race manager: the player taps whenever the
// tutorial waits for a tap, and the stops come in the order the level teaches them.
TEST_F(TutorialTest, TheShippedTutorialLevelIsRiddenStopByStop) {
    ASSERT_TRUE(tutorial->CheckShowTutorial());
    manager->StartGame();
    ASSERT_TRUE(manager->GetCurrentLevel()) << "Prefabs/Levels/level_Tutorial";

    int sinceTap = 100;
    const bool done = h->StepUntil(
        [&] {
            if (tutorial->IsShowTutorialFlag && tutorial->CanTapFlag && ++sinceTap > 3) {
                qv::Input::InjectPointerDown();
                sinceTap = 0;
            }
            return racer->GetLapCount() >= 1;
        },
        120.0);
    ASSERT_TRUE(done) << "the tutorial lap was not completed; stuck at x = " << h->Position().x;

    std::vector<std::string> stops;
    for (const std::string& call : screens.calls)
        if (call.rfind("ShowInfo ", 0) == 0 && (stops.empty() || stops.back() != call))
            stops.push_back(call);
    EXPECT_EQ(stops, (std::vector<std::string>{"ShowInfo start", "ShowInfo jump", "ShowInfo climbingup",
                                               "ShowInfo doublejump", "ShowInfo Finish"}));
    EXPECT_EQ(PlayerPrefsManager::GetTutorialFlag(), 1);
    EXPECT_EQ(qv::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace quorvex::test
