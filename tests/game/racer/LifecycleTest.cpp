#include <gtest/gtest.h>

#include "RaceHarness.h"
#include "engine/physics/RigidBody.h"
#include "game/data/DataManager.h"
#include "game/racer/IAIDirector.h"
#include "game/racer/IRacerBrain.h"
#include "game/racer/IStopControl.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/racer/ToolsManager.h"
#include "game/shared/GameSettingManager.h"

namespace quorvex::test {

/// An obstacle controller stand-in that counts StopControl calls.
class CountingStopControl : public qv::Component, public IStopControl {
    QV_COMPONENT(CountingStopControl)
  public:
    // Only ever goes up, so a test compares it with a count taken earlier instead of expecting a
    // fixed total.
    int stops = 0;
    void StopControl() override { ++stops; }
};

/// An opponent brain stand-in: counts its frames and keeps the hardness it was given.
class CountingBrain : public qv::Component, public IRacerBrain {
    QV_COMPONENT(CountingBrain)
  public:
    int frames = 0;
    // Stays at -1 until a level is handed over, which tells "never set" apart from a real level.
    int hardness = -1;
    void MyUpdate() override { ++frames; }
    void SetAIHardnessLevel(int value) override { hardness = value; }
};

/// An opponent director stand-in with fixed choices; records the finished races.
class RecordingDirector : public IAIDirector {
  public:
    // Makes itself the current director for as long as it lives. The destructor puts back null and
    // not the previous director, so two of these must not overlap.
    RecordingDirector() { IAIDirector::SetCurrent(this); }
    ~RecordingDirector() override { IAIDirector::SetCurrent(nullptr); }
    std::vector<int> finished;
    std::string GetCharacterId() override { return "7"; }
    std::string GetBikeId() override { return "8"; }
    void RaceFinished(int userScore) override { finished.push_back(userScore); }
};

namespace {

using S = GameDefine::PlayerState;
using Mode = GameDefine::GameMode;

// Finishes two laps of a two-lap race in both modes. An elimination race asks the host for the key
// once and sends the HUD no lap count, while a fixed-lap race does the reverse. The lap event goes
// out in both.
TEST(LifecycleTest, LapsAreCountedAndAnnouncedAndTheLastOneEndsTheRide) {
    struct Case {
        Mode mode;
        std::vector<std::string> hostCalls;
        std::vector<std::string> hudCalls;
    };
    const Case cases[] = {
        {Mode::battleRoyale, {"ShowKey"}, {}},
        {Mode::fixedLap, {}, {"SetLapCount 1/2", "SetLapCount 2/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        RaceHarness h;
        h.host.mode = c.mode;
        h.host.lapCount = 2;
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer();
        std::vector<int> announced;
        qv::EventToken token = PlayerController::LapFinishedEvent.Subscribe(
            [&](PlayerController* p) { announced.push_back(p->GetLapCount()); });
        h.StartRace();
        h.StepSeconds(0.5);

        r.OnLapFinished(nullptr);
        // After the first of two laps the ride goes on: the bike colliders are still on and a jump
        // is accepted.
        EXPECT_FALSE(h.Visual().Called("SetBikeColliderState 0"));
        EXPECT_TRUE(r.Jump());
        // Leaves time for the jump to end, so that the refusal at the end of the case comes from
        // the finished ride and not from a racer still in flight.
        h.StepSeconds(1.5);
        r.OnLapFinished(nullptr);
        EXPECT_EQ(announced, (std::vector<int>{1, 2}));
        EXPECT_TRUE(h.Visual().Called("SetBikeColliderState 0"));
        EXPECT_EQ(h.host.calls, c.hostCalls);
        std::vector<std::string> lapLines;
        // rfind with start position 0 matches only at the beginning, so this is a prefix test. It
        // leaves out the other HUD calls recorded during the ride.
        for (const auto& line : h.hud.calls)
            if (line.rfind("SetLapCount", 0) == 0)
                lapLines.push_back(line);
        EXPECT_EQ(lapLines, c.hudCalls);
        h.StepSeconds(0.5);
        EXPECT_FALSE(r.Jump());
    }
}

// Each pass turns on exactly one of the two flags, which shows that either is enough by itself to
// suppress both the count and the event.
TEST(LifecycleTest, TestBrainModesCountNoLaps) {
    for (bool testAll : {false, true}) {
        RaceHarness h;
        auto* settings = h.GetWorld().CreateObject("Settings")->AddComponent<GameSettingManager>();
        settings->TestAI = !testAll;
        settings->TestAllAI = testAll;
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer();
        int announced = 0;
        qv::EventToken token =
            PlayerController::LapFinishedEvent.Subscribe([&](PlayerController*) { ++announced; });
        h.StartRace();
        r.OnLapFinished(nullptr);
        EXPECT_EQ(r.GetLapCount(), 0);
        EXPECT_EQ(announced, 0);
    }
}

// currentLapCount holds the laps already finished, so of two laps the last one is being ridden
// when it is 1. At 0 the key is ignored and the host hears nothing.
TEST(LifecycleTest, TheKeyCountsOnlyInTheLastLap) {
    RaceHarness h;
    h.host.lapCount = 2;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "Rider");
    h.StartRace();
    r.EatKey(nullptr);
    EXPECT_TRUE(h.host.calls.empty());
    r.currentLapCount = 1;
    r.EatKey(nullptr);
    EXPECT_EQ(h.host.calls, std::vector<std::string>{"EatKey Rider"});
}

// Follows the two events in order. Level creation freezes the body as kinematic, turns the racer
// to the host's start direction and leaves it not yet alive; the game start undoes the freeze,
// takes over the host's mode and lets it ride. A racer deactivated beforehand is passed over by
// the start.
TEST(LifecycleTest, LevelCreationHoldsTheRacerAndTheStartSetsItRiding) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& active = h.PlaceRacer({0, 0, 0});
    PlayerController& idle = h.PlaceRacer({10, 0, 0});
    idle.DeActivePlayer();
    EXPECT_TRUE(h.Visual(1).Called("SetDisableCharacter"));
    h.host.startDirection = {-1, 0, 0};
    h.host.mode = Mode::fixedLap;
    h.Step(1);
    RaceEvents::LevelCreatedEvent.Invoke(nullptr);
    qv::RigidBody* body = active.GetRigidbody();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetection(), qv::CollisionDetectionMode::Discrete);
    EXPECT_EQ(active.GetMoveDirection(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(h.Anim(0)->CurrentStateName(), "Idle");
    EXPECT_FALSE(active.IsPlayerAlive());
    h.StepSeconds(0.5);
    // Exact equality is fine here, because a kinematic body is moved by neither gravity nor the
    // drive.
    EXPECT_EQ(h.Position(0), glm::vec3(0.0f));

    RaceEvents::GameStartedEvent.Invoke(nullptr);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetection(), qv::CollisionDetectionMode::Continuous);
    EXPECT_TRUE(active.IsPlayerAlive());
    EXPECT_EQ(active.curGameMode, Mode::fixedLap);
    EXPECT_FALSE(idle.IsPlayerAlive());
    h.StepSeconds(1.0);
    EXPECT_EQ(h.Anim(0)->CurrentStateName(), "run");
    // At 9.5 per second a full second would cover nearly 10 units; the limit of 3 leaves plenty of
    // room for getting up to speed.
    EXPECT_LT(h.Position(0).x, -3.0f);
    EXPECT_EQ(h.Position(1), glm::vec3(10, 0, 0));
}

// Moves each resettable value away from its default, resets once and compares them all. A new
// field that ResetPlayer restores belongs in both halves, or a forgotten reset goes unnoticed.
TEST(LifecycleTest, ResetPutsEverythingBackAndLetsGoOfObstacles) {
    RaceHarness h;
    h.AddFlatGround();
    CountingStopControl* stopper = nullptr;
    PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "", [&](qv::GameObject& root) {
        stopper = root.AddComponent<CountingStopControl>();
    });
    qv::GameObject* trigger = r.GetGameObject().Find("Trigger");
    r.InitTrigger(trigger->Components().front().get());  // stands in for the trigger handler
    h.StartRace();
    h.StepSeconds(1.0);

    // Mess everything up: attached to a moving object, trigger moved away, factors on.
    qv::GameObject* swingPoint = h.GetWorld().CreateObject("SwingPoint");
    swingPoint->GetTransform().SetPosition({5, 8, 0});
    r.GetTransform().SetParent(&swingPoint->GetTransform(), true);
    r.FinishSetTrigger();
    r.ApplyAreaForce(0.3f, 0.7f, true, true);
    r.UpdateSpeedMultiplier(2.0f);
    r.UpdateJumpPower(3.0f);
    r.UpdateState(S::OnSwing);
    // The values here and below differ from the defaults they must return to, such as gravity 1
    // against 35 or move speed 3 against 9.5. Setting a default would prove nothing.
    r.currentLapCount = 2;
    r.Motion().SetGravity(1);
    r.Motion().SetClimbGravity(2);
    r.Motion().SetMoveSpeed(3);
    r.Motion().SetDoubleJumpPower(4);
    r.SetDoubleJumpState(true);
    r.SetInteractionState(false);
    r.HideHeadInfo();
    // No frame runs between this call and the reset, so the block can't have run out by itself
    // when it is checked.
    r.DisableMoveForce(5.0f);
    r.SetAnimBool("OnSwing", true);
    r.SetAnimInt("Hand", 1);
    r.SetAnimaSpeed("Rope", 2.0f);

    // Earlier steps may already have stopped the obstacles, so only the difference counts: the
    // reset must add exactly one call.
    const int stopsBefore = stopper->stops;
    r.ResetPlayer();
    EXPECT_EQ(stopper->stops, stopsBefore + 1);
    EXPECT_EQ(r.GetTransform().Parent(), nullptr);
    // The trigger has to come back under the racer at local zero; otherwise it would stay behind
    // when the racer moves on.
    EXPECT_EQ(trigger->GetTransform().Parent(), &r.GetTransform());
    EXPECT_EQ(trigger->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(r.GetState(), S::OnGround);
    EXPECT_EQ(h.Velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(r.IsAreaForceApplied());
    EXPECT_FALSE(r.GetInForceArea());
    EXPECT_FALSE(r.GetWallDirectionState());
    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(r.GetJumpPower(), 19.5f);
    EXPECT_FLOAT_EQ(r.Motion().Gravity(), 35.0f);
    EXPECT_FLOAT_EQ(r.Motion().ClimbGravity(), 12.0f);
    EXPECT_FLOAT_EQ(r.GetMoveSpeed(), 9.5f);
    EXPECT_FLOAT_EQ(r.GetDoubleJumpPower(), 0.65f);
    EXPECT_EQ(r.GetLapCount(), 0);
    // The reset leaves the racer waiting and doesn't start it again, which is why it stays in
    // place during the two seconds stepped at the end.
    EXPECT_FALSE(r.IsPlayerAlive());
    EXPECT_FALSE(r.Motion().IsMoveForceDisabled());
    EXPECT_FALSE(r.IsDoubleJumped());
    EXPECT_TRUE(r.GetInteractionState());
    EXPECT_TRUE(r.isUpdateRank);
    EXPECT_TRUE(h.Visual().Called("HideParticleEffect"));
    qv::Animator* a = h.Anim();
    EXPECT_FALSE(a->GetBool("OnSwing"));
    EXPECT_EQ(a->GetInteger("Hand"), 0);
    EXPECT_EQ(a->GetInteger("RunType"), 0);
    EXPECT_FLOAT_EQ(a->Speed(), 1.0f);
    // Checked before another frame runs, while the animator has had no chance to consume the
    // trigger.
    EXPECT_TRUE(a->IsTriggerSet("Finish"));
    // A stopped racer stays where it was reset (give or take the ground's contact margin).
    const glm::vec3 at = h.Position();
    h.StepSeconds(2.0);
    EXPECT_NEAR(glm::length(h.Position() - at), 0.0f, 0.01f);
}

TEST(LifecycleTest, TheWinnerDancesItsTrickMirroredWhenFacingLeft) {
    auto tricks = DataManager::GetTricksDataById("1");
    ASSERT_TRUE(tricks);
    const float dance = float(tricks->DanceType);
    // With a dance type of 0 the mirrored value would equal the plain one, and the sign check
    // below would pass without showing anything.
    ASSERT_NE(dance, 0.0f);
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        RaceHarness h;
        h.host.mode = Mode::fixedLap;
        h.AddFlatGround();
        PlayerController& r = h.PlaceRacer({0, 0, 0}, {facing, 0, 0});
        h.StartRace();
        h.StepSeconds(0.5);
        r.FinishRace(true);
        EXPECT_TRUE(h.Anim()->IsTriggerSet("Dance"));
        // The sign carries the facing: a racer heading left gets the negative of its trick's dance
        // type.
        EXPECT_FLOAT_EQ(h.Anim()->GetFloat("DanceType"), facing * dance);
        EXPECT_EQ(h.hud.calls.front(), "HideEliminate");
        EXPECT_FALSE(r.IsPlayerAlive());
        h.StepSeconds(0.5);
        EXPECT_NE(h.Anim()->CurrentStateName().find("Dance_"), std::string::npos)
            << h.Anim()->CurrentStateName();
    }
}

TEST(LifecycleTest, EliminationHidesTheRacerAndTellsTheHud) {
    RaceHarness h;
    h.AddFlatGround();
    PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "Loser");
    h.StartRace();
    h.StepSeconds(0.5);
    // The rank has to be stored before Die, which passes it on to the HUD: the 3 here comes back
    // in "SetDie Loser 3".
    r.SetPlayerRank(3);
    r.Die();
    EXPECT_FALSE(r.IsPlayerAlive());
    EXPECT_FALSE(h.Visual().characterShown);
    EXPECT_EQ(h.effects.Names(), std::vector<std::string>{"DieFx"});
    EXPECT_FALSE(r.isUpdateRank);
    EXPECT_EQ(h.hud.calls.back(), "SetDie Loser 3");
}

// Provides a harness with flat ground and a ToolsManager that holds a single widget. It is set up
// before any racer exists, since the widgets are given out at the end of the first frame. The raw
// pointers refer to components in the harness's world and are valid only as long as it is.
struct HeadInfoFixture : ::testing::Test {
    RaceHarness h;
    ToolsManager* tools = nullptr;
    PlayerHeadInfo* widget = nullptr;
    void SetUp() override {
        qv::GameObject* toolsObject = h.GetWorld().CreateObject("ToolsManager");
        tools = toolsObject->AddComponent<ToolsManager>();
        qv::GameObject* w = h.GetWorld().CreateObject("HeadInfo");
        widget = w->AddComponent<PlayerHeadInfo>();
        widget->NameLabel = h.GetWorld().CreateObject("Name", w);
        widget->RankFlag = h.GetWorld().CreateObject("Flag", w);
        tools->HeadInfoList.push_back(widget);
        h.AddFlatGround();
    }
};

TEST_F(HeadInfoFixture, OnlyAsManyRacersAsWidgetsGetAHeadInfo) {
    PlayerController& first = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "Me");
    PlayerController& second = h.PlaceRacer({5, 0, 0}, {1, 0, 0}, "Them");
    h.StartRace();  // the first frame's end gives out the widgets
    EXPECT_EQ(first.headInfo.Get(), widget);
    EXPECT_EQ(second.headInfo.Get(), nullptr);
    // Both racers have a rig with the same layout; the widget must hang on the head point of the
    // one placed first.
    EXPECT_EQ(widget->BoundTarget(), h.GetWorld().Find("Racer/Visual/Rig/HeadPoint"));
    EXPECT_FLOAT_EQ(widget->BoundHeightOffset(), 1.0f);
    EXPECT_TRUE(h.Visual(0).Called("ShowPlayerCharacter 1"));
    EXPECT_TRUE(h.Visual(0).Called("SetBikeColliderState 1"));

    first.ShowHeadName();
    // Kept as a lambda so that the same checks can run again after the second racer's calls and
    // show that the widget is unchanged.
    const auto expectFirstsName = [&] {
        EXPECT_EQ(widget->NameText(), "Me");
        EXPECT_TRUE(widget->NameEnabled());
        EXPECT_TRUE(widget->NameLabel->ActiveSelf());
        EXPECT_FALSE(widget->RankEnabled());
        EXPECT_TRUE(widget->Shown());
        EXPECT_EQ(widget->NameColor(), GameDefine::PlayerNameColor);
    };
    expectFirstsName();

    // Every head-info operation on the racer without one is skipped: it neither takes nor touches
    // another racer's widget, and its own bookkeeping still runs.
    second.ShowHeadName();
    second.HideHeadName();
    second.HeadInfoStop();
    EXPECT_TRUE(second.isStopHeadInfo);
    second.HeadInfoReset();
    EXPECT_FALSE(second.isStopHeadInfo);
    second.UpdateRank(1);
    second.HideHeadInfo();
    EXPECT_FALSE(second.isUpdateRank);
    EXPECT_EQ(second.headInfo.Get(), nullptr);
    expectFirstsName();
    first.isAIPlayer = true;
    // The colour is chosen when the name is shown, so changing isAIPlayer has no visible effect
    // until this call. Opponents get white.
    first.ShowHeadName();
    EXPECT_EQ(widget->NameColor(), glm::vec4(1.0f));
}

// The crown goes to rank 1 and the skull to the rank equal to the number of live players, here 3.
// Rank 2 gets neither, and outside battleRoyale no rank is marked.
TEST_F(HeadInfoFixture, CrownAndSkullOnlyInAnEliminationRace) {
    struct Case {
        Mode mode;
        int rank;
        bool mark;
        const char* sprite;
    };
    const Case cases[] = {
        {Mode::battleRoyale, 1, true, PlayerHeadInfo::CrownSprite},
        {Mode::battleRoyale, 2, false, ""},
        {Mode::battleRoyale, 3, true, PlayerHeadInfo::SkullSprite},
        {Mode::fixedLap, 1, false, ""},
        {Mode::tutorial, 3, false, ""},
    };
    PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "Me");
    h.host.livePlayers = 3;
    h.StartRace();
    h.StepSeconds(0.3);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.mode)) + " rank " + std::to_string(c.rank));
        // The cases share one racer and widget, so marks and HUD calls of the previous case are
        // cleared first. What is found afterwards comes from this rank update alone.
        widget->DisableRankMarks();
        h.hud.calls.clear();
        r.curGameMode = c.mode;
        r.UpdateRank(c.rank);
        // The rank is stored in each mode, even where it is neither marked nor sent to the HUD.
        EXPECT_EQ(r.playerRank, c.rank);
        EXPECT_EQ(widget->RankEnabled(), c.mark);
        if (c.mark) {
            EXPECT_EQ(widget->RankSprite(), c.sprite);
        }
        const std::vector<std::string> expectedHud =
            c.mode == Mode::battleRoyale ? std::vector<std::string>{"UpdateRank Me " + std::to_string(c.rank)}
                                         : std::vector<std::string>{};
        EXPECT_EQ(h.hud.calls, expectedHud);
    }
    // A racer out of the race only re-sends its stored rank.
    r.curGameMode = Mode::battleRoyale;
    r.UpdateRank(2);
    // From here the new rank is dropped: 1 is passed in, but the stored 2 stays and goes to the
    // HUD again.
    r.isGamePlaying = false;
    h.hud.calls.clear();
    r.UpdateRank(1);
    EXPECT_EQ(r.playerRank, 2);
    EXPECT_EQ(h.hud.calls, std::vector<std::string>{"UpdateRank Me 2"});
}

// The flip sets a stop flag that hides the widget. A rank update lifts it only when the racer is
// back on the ground, so an update in mid-air must leave the widget hidden.
TEST_F(HeadInfoFixture, ABackFlipHidesTheHeadInfoUntilTheNextRankUpdateOnTheGround) {
    PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "Me");
    h.StartRace();
    h.StepSeconds(0.5);
    r.TrampolineJump({0, 30, 0}, TrampolineJumpType::BcakFlip);
    EXPECT_FALSE(widget->Shown());
    h.StepSeconds(0.3);
    r.UpdateRank(1);  // in the air: stays hidden
    EXPECT_FALSE(widget->Shown());
    h.StepUntil([&] { return r.GetState() == S::OnGround; }, 5.0);
    r.UpdateRank(1);
    EXPECT_TRUE(widget->Shown());
    EXPECT_EQ(widget->RankSprite(), PlayerHeadInfo::CrownSprite);
    EXPECT_FALSE(r.isStopHeadInfo);
}

// A brain component on the racer's object is what makes it an opponent. The player gets skins "1"
// and "1", an opponent takes "7" and "8" from the director, and a test character id other than
// "-1" replaces the character but not the bike.
TEST(LifecycleTest, WhoDrivesDecidesSkinsTapsAndTheExtraJump) {
    struct Case {
        const char* name;
        bool brain;
        std::string testCharacter;
        std::string character, bike;
        bool doubleJump;
    };
    const Case cases[] = {
        {"player", false, "-1", "1", "1", true},
        {"player with a fixed skin", false, "5", "5", "1", true},
        {"opponent", true, "-1", "7", "8", false},
        {"opponent with a fixed skin", true, "3", "3", "8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaceHarness h;
        RecordingDirector director;
        h.AddFlatGround();
        CountingBrain* brain = nullptr;
        // The callback runs while the racer is being placed, so the brain and the fixed skin are
        // there before StartRace, when the racer settles who drives it.
        PlayerController& r = h.PlaceRacer({0, 0, 0}, {1, 0, 0}, "", [&](qv::GameObject& root) {
            if (c.brain)
                brain = root.AddComponent<CountingBrain>();
            root.GetComponent<PlayerController>()->testCharacterId = c.testCharacter;
        });
        h.StartRace();
        EXPECT_EQ(r.isAIPlayer, c.brain);
        EXPECT_EQ(r.GetDoubleJump(), c.doubleJump);
        EXPECT_EQ(r.activeCharacterId, c.character);
        EXPECT_EQ(r.activeBikeId, c.bike);
        EXPECT_TRUE(h.Visual().Called("ShowPlayerCharacter " + c.character));
        EXPECT_TRUE(h.Visual().Called("ShowBikeSkin " + c.bike));
        h.StepSeconds(0.5);
        // The screen tap drives only the player's racer.
        h.TapAt(h.RaceTime() + 0.02);
        h.StepSeconds(0.1);
        // The same tap has opposite results: the player's racer must be in the air, the opponent's
        // must not.
        EXPECT_EQ(r.GetState() == S::OnAir, !c.brain);
        if (brain) {
            // Shows that the brain is updated regularly during the ride, not just once at the
            // start.
            EXPECT_GT(brain->frames, 30);
            r.SetAIHardness(4);
            EXPECT_EQ(brain->hardness, 4);
        }
        // Only the human racer's elimination race tells the director its rank.
        RaceEvents::GameFinishedEvent.Invoke(GameDefine::GameMode::battleRoyale, 2);
        EXPECT_EQ(director.finished, c.brain ? std::vector<int>{} : std::vector<int>{2});
    }
}

// Without a brain the hardness has nowhere to go: the call logs a warning and returns, and needs
// no started race.
TEST(LifecycleTest, HardnessNeedsABrain) {
    RaceHarness h;
    PlayerController& r = h.PlaceRacer();
    r.SetAIHardness(3);
    EXPECT_TRUE(h.log.Contains(qv::LogLevel::Warning, "ai player script is null"));
}

}  // namespace
}  // namespace quorvex::test
