#include <algorithm>
#include <functional>
#include <ranges>

#include <gtest/gtest.h>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/Random.h"
#include "game/opponents/AIPlayerNew.h"
#include "game/opponents/AITriggerManager.h"
#include "game/opponents/NavMeshManager.h"
#include "game/opponents/OpponentComponents.h"
#include "game/opponents/TriggerInfo.h"
#include "game/presentation/RacerLooks.h"
#include "game/racer/RaceHarness.h"
#include "game/racer/Teleport.h"
#include "game/racer/TrackComponents.h"

namespace quorvex::test {
namespace {

using PlayerState = GameDefine::PlayerState;

// Real opponents on a track built in code: the shipped racer template with the brain on its
// root, the shipped hint piece, the physics world delivering the hint volumes.
class BrainRide {
  public:
    /// On test_flat's ground, or on the shipped test track `track`.
    explicit BrainRide(const std::string& track = "") {
        TrackComponents::Register();
        RacerLooks::Register();
        OpponentComponents::Register();
        if (track.empty())
            h.AddFlatGround();
        else if (!qv::TemplateLoader::Instantiate(h.GetWorld(), track))
            throw std::runtime_error("track did not load");
    }
    PlayerController& PlaceOpponent(float x, int hardness) {
        PlayerController& r = h.PlaceRacer({x, 0, 0}, {1, 0, 0}, "",
                                           [](qv::GameObject& root) { root.AddComponent<AIPlayerNew>(); });
        h.Step(1);  // the racer decides who drives, the brain takes its racer
        r.SetAIHardness(hardness);
        return r;
    }
    static AIPlayerNew& Brain(PlayerController& r) { return *r.GetComponent<AIPlayerNew>(); }
    // The shipped hint piece centred at `x` on the ground with a TriggerInfo set by `flags`.
    TriggerInfo& Hint(float x, const std::function<void(TriggerInfo&)>& flags = {}) {
        qv::GameObject* hint = qv::TemplateLoader::Instantiate(h.GetWorld(), "Prefabs/Pieces/OpponentHint");
        if (!hint)
            throw std::runtime_error("hint piece did not load");
        hint->GetTransform().SetPosition({x, 0, 0});
        // As the levels do: the hint is added on the instance.
        auto* info = hint->AddComponent<TriggerInfo>();
        if (flags)
            flags(*info);
        return *info;
    }
    RaceHarness h;
};

// Ground, a 2-high step from x = 30 to 50, ground again, then a 3.3-high block from x = 80 to 120:
// a plain jump clears the step, only a double jump the block.
void BuildSteps(BrainRide& ride) {
    ride.h.AddWall(30, 50, 0, 2);
    ride.h.AddWall(80, 120, 0, 3.3f);
}

TEST(BrainRide, OpponentJumpsWhereTheHintsSay) {
    struct Case {
        const char* what;
        bool hints, doubleAtBlock;
        float reachX;  // the racer gets at least this far ...
        float stuckX;  // ... and never beyond this
    };
    const Case cases[] = {
        {"no hints: stopped by the step", false, false, 0, 30},
        {"single jumps: over the step, stopped by the block", true, false, 55, 80},
        {"double jump at the block: over both", true, true, 125, 1e9f},
    };
    for (const Case& c : cases) {
        qv::Random::InitState(3);
        BrainRide ride;
        BuildSteps(ride);
        if (c.hints) {
            ride.Hint(24);
            ride.Hint(73, [&](TriggerInfo& t) { t.isDoubleJump = c.doubleAtBlock; });
        }
        PlayerController& r = ride.PlaceOpponent(0, 90);
        ASSERT_TRUE(r.isAIPlayer) << c.what;
        ride.h.StartRace();
        float maxX = -1e9f;
        ride.h.StepUntil(
            [&] {
                maxX = std::max(maxX, r.GetTransform().Position().x);
                return false;
            },
            15.0);
        EXPECT_GE(maxX, c.reachX) << c.what;
        EXPECT_LT(maxX, c.stuckX) << c.what;
        EXPECT_FALSE(r.GetDoubleJump())
            << c.what << ": the extra jump is allowed only for a hinted double jump";
    }
}

TEST(BrainRide, ReactionDelayBeforeTheTap) {
    // A delayed-jump hint at hardness 10 waits 0.24..0.36 s after the racer's trigger body enters
    // the volume (the volume's left edge at x = 19, the trigger reaching 1.2 ahead).
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        qv::Random::InitState(seed);
        BrainRide ride;
        ride.Hint(20, [](TriggerInfo& t) { t.isDelayedJump = true; });
        PlayerController& r = ride.PlaceOpponent(0, 10);
        ride.h.StartRace();
        double entered = -1;
        AIPlayerNew& brain = BrainRide::Brain(r);
        ASSERT_TRUE(ride.h.StepUntil([&] { return brain.onUpdate; }, 5.0));
        entered = ride.h.RaceTime();
        const float armedDelay = brain.reactionFreezeTime;
        EXPECT_GE(armedDelay, 0.24f);
        EXPECT_LE(armedDelay, 0.36f);
        ASSERT_TRUE(ride.h.StepUntil([&] { return r.GetState() == PlayerState::OnAir; }, 2.0));
        const double waited = ride.h.RaceTime() - entered;
        // The countdown runs on frame time: the tap comes in the frame the delay runs out.
        EXPECT_GE(waited, armedDelay - 1e-4) << seed;
        EXPECT_LE(waited, armedDelay + 2.0 / 60 + 1e-4) << seed;
        EXPECT_FALSE(brain.onUpdate) << "a taken jump disarms";
    }
}

TEST(BrainRide, DoubleJumpGapGrowsWithHardness) {
    for (int hardness : {10, 90}) {
        qv::Random::InitState(8);
        BrainRide ride;
        ride.Hint(20, [](TriggerInfo& t) { t.isDoubleJump = true; });
        PlayerController& r = ride.PlaceOpponent(0, hardness);
        ride.h.StartRace();
        ASSERT_TRUE(ride.h.StepUntil([&] { return r.GetState() == PlayerState::OnAir; }, 5.0)) << hardness;
        const double first = r.GetLastJumpPlayTime();
        EXPECT_TRUE(r.GetDoubleJump()) << "the extra jump is allowed for this one";
        ASSERT_TRUE(ride.h.StepUntil([&] { return r.IsDoubleJumped(); }, 2.0)) << hardness;
        const double gap = r.GetLastJumpPlayTime() - first;
        const double lo = hardness == 10 ? 0.33 : 0.57, hi = hardness == 10 ? 0.42 : 0.6;
        EXPECT_GE(gap, lo - 0.021) << hardness;
        EXPECT_LE(gap, hi + 2.0 / 60 + 0.021) << hardness;
        EXPECT_FALSE(r.GetDoubleJump()) << "switched off again after the second jump";
    }
}

TEST(BrainRide, ClimbingVolumeKeepsTappingUntilLeft) {
    // On open ground a climbing section makes the opponent hop again each time it lands, after the
    // climbing delay (perfect: at once), and stop as soon as its trigger body leaves the volume.
    for (bool perfect : {false, true}) {
        qv::Random::InitState(21);
        BrainRide ride;
        TriggerInfo& climb = ride.Hint(30, [&](TriggerInfo& t) {
            t.isClimbingUp = true;
            t.isPerfectClimbingUp = perfect;
        });
        // A long volume: 40 units from x = 10.
        climb.GetGameObject().GetTransform().SetLocalScale({20, 1, 1});
        PlayerController& r = ride.PlaceOpponent(0, 50);
        ride.h.StartRace();
        AIPlayerNew& brain = BrainRide::Brain(r);
        std::vector<double> jumps, landings;
        float lastJump = r.GetLastJumpPlayTime();
        PlayerState before = r.GetState();
        double leftAt = -1;
        ride.h.StepUntil(
            [&] {
                if (r.GetLastJumpPlayTime() != lastJump) {
                    lastJump = r.GetLastJumpPlayTime();
                    jumps.push_back(ride.h.RaceTime());
                }
                if (before == PlayerState::OnAir && r.GetState() == PlayerState::OnGround)
                    landings.push_back(ride.h.RaceTime());
                before = r.GetState();
                if (leftAt < 0 && r.GetTransform().Position().x > 50 + 1.2f)
                    leftAt = ride.h.RaceTime();
                return false;
            },
            9.0);
        ASSERT_GE(jumps.size(), 3u) << perfect;
        ASSERT_GT(leftAt, 0) << perfect;
        // Every hop after the first follows a landing by the climbing delay (0.1..0.35 at 50).
        for (std::size_t k = 1; k < jumps.size(); ++k) {
            const auto landed = std::upper_bound(landings.begin(), landings.end(), jumps[k]);
            ASSERT_NE(landed, landings.begin());
            const double after = jumps[k] - *std::prev(landed);
            if (perfect)
                EXPECT_LE(after, 0.03 + 2.0 / 60 + 0.021) << k;
            else
                EXPECT_LE(after, 0.35 + 2.0 / 60 + 0.021) << k;
        }
        // Nothing after the volume is left (a hop under way may still land beyond it).
        EXPECT_LT(jumps.back(), leftAt) << perfect;
        EXPECT_FALSE(brain.isClimbingUp);
        EXPECT_FALSE(brain.onUpdate);
    }
}

TEST(BrainRide, RaceStartDisarmsAndHumanRacersIgnoreHints) {
    BrainRide ride;
    ride.Hint(10);
    PlayerController& human = ride.h.PlaceRacer({0, 0, 0});
    PlayerController& ai = ride.PlaceOpponent(0, 50);
    AIPlayerNew& brain = BrainRide::Brain(ai);
    brain.onUpdate = true;
    brain.isClimbingUp = true;
    brain.isDoubleJumpActive = true;
    ride.h.StartRace();
    EXPECT_FALSE(brain.onUpdate);
    EXPECT_FALSE(brain.isClimbingUp);
    EXPECT_FALSE(brain.isDoubleJumpActive);
    // Both trigger bodies carry the hint handler; only the opponent's acts on it.
    ASSERT_NE(ai.GetTrigger(), nullptr);
    EXPECT_NE(ai.GetTrigger()->GetGameObject().GetComponent<AITriggerManager>(), nullptr);
    ride.h.StepSeconds(2.0);
    EXPECT_EQ(human.GetLastJumpPlayTime(), -100.0f);
    EXPECT_NE(ai.GetLastJumpPlayTime(), -100.0f);
}

TEST(BrainRide, SwingHintLetsGo) {
    // test_swing (pivot at (25, 13)): a plain hint where a jump catches the seat, and a swing hint
    // ahead of the seat's lowest point. Without the swing hint the opponent keeps swinging.
    for (bool swingHint : {true, false}) {
        qv::Random::InitState(31);
        BrainRide ride("Prefabs/Tracks/test_swing");
        ride.Hint(19.7f);
        if (swingHint)
            ride.Hint(28.5f, [](TriggerInfo& t) { t.isSwing = true; })
                .GetTransform()
                .SetPosition({28.5f, 3.0f, 0});
        PlayerController& r = ride.PlaceOpponent(0, 50);
        ride.h.StartRace();
        ASSERT_TRUE(ride.h.StepUntil([&] { return r.GetState() == PlayerState::OnSwing; }, 4.0)) << swingHint;
        ride.h.StepSeconds(3.0);
        if (swingHint) {
            EXPECT_EQ(r.GetState(), PlayerState::OnGround);
            EXPECT_GT(r.GetTransform().Position().x, 35.0f);
            EXPECT_EQ(BrainRide::Brain(r).triggersEntered.size(), 1u);
        } else {
            EXPECT_EQ(r.GetState(), PlayerState::OnSwing);
        }
    }
}

TEST(BrainRide, LiveRanksFollowTheRace) {
    // Three opponents ride the stepped track from staggered starts while the level's ranking runs
    // every frame, as in an elimination race. The double jump onto the block is optional: the
    // leader, at hardness 0, does not dare it, stays stuck at the block and is overtaken. Every
    // published order matches who is ahead on the track at that moment.
    qv::Random::InitState(17);
    BrainRide ride;
    BuildSteps(ride);
    ride.Hint(24);
    ride.Hint(73, [](TriggerInfo& t) {
        t.isDoubleJump = true;
        t.isOptional = true;
    });
    qv::GameObject* level = ride.h.GetWorld().CreateObject("Level");
    for (qv::GameObject* o : ride.h.GetWorld().FindObjectsOfType<qv::BoxCollider>() |
                                 std::views::transform([](auto* c) { return &c->GetGameObject(); }))
        if (o->Layer() == qv::Layers::Ground && !o->GetTransform().Parent())
            o->GetTransform().SetParent(&level->GetTransform());
    auto* nav = level->AddComponent<NavMeshManager>();
    PlayerController& a = ride.PlaceOpponent(-10, 90);
    PlayerController& b = ride.PlaceOpponent(0, 90);
    PlayerController& c = ride.PlaceOpponent(8, 0);
    ride.h.Step(1);
    nav->InitNavMesh({&a, &b, &c}, {200, 0, 0});
    ride.h.StartRace();
    int passes = 0, leaderChanges = 0;
    PlayerController* leader = nullptr;
    nav->UpdateRanks();
    ride.h.StepUntil(
        [&] {
            if (nav->lastUpdateFinished) {
                // A pass published this frame: its order against where the racers are now. The
                // ranking goes by path, not by x: a racer in the air over the block's edge is
                // nearer the finish than one at its foot a couple of units ahead, so only a racer
                // clearly behind may not rank higher.
                ++passes;
                if (leader && leader != nav->ranks[0].playerMotor.Get())
                    ++leaderChanges;
                leader = nav->ranks[0].playerMotor.Get();
                const float x1 = nav->ranks[0].playerMotor->GetTransform().Position().x;
                const float x2 = nav->ranks[1].playerMotor->GetTransform().Position().x;
                const float x3 = nav->ranks[2].playerMotor->GetTransform().Position().x;
                EXPECT_GT(std::min(x1 - x2, x2 - x3), -4.0f)
                    << "order " << x1 << " " << x2 << " " << x3 << " at " << ride.h.RaceTime();
            }
            nav->UpdateRanks();
            return false;
        },
        14.0);
    EXPECT_GT(passes, 200);  // one every three frames
    EXPECT_LT(c.GetTransform().Position().x, 80.0f) << "stuck at the block";
    EXPECT_GT(a.GetTransform().Position().x, 110.0f) << "over both steps";
    EXPECT_EQ(b.playerRank, 1);
    EXPECT_EQ(a.playerRank, 2);
    EXPECT_EQ(c.playerRank, 3);
    EXPECT_GT(leaderChanges, 0);
}

// The end of a lap laid out as the shipped levels are: the finish line stands on the teleport back
// to the start, so the lap counts in the step the racer leaves the end, and the leader stays first
// on the ranking all the way round. Laid out the other way (the line behind the start, where the
// teleport puts racers) the leader is back at the start with its lap not yet counted and ranks
// last until it reaches the line: the fixture shows the difference.
TEST(BrainRide, LapEndLayoutKeepsTheLeaderFirst) {
    struct Case {
        const char* what;
        float lineX;
        bool leaderShownLast;
    };
    for (const Case& c :
         {Case{"line on the teleport", 90.0f, false}, Case{"line behind the start", -8.0f, true}}) {
        SCOPED_TRACE(c.what);
        qv::Random::InitState(5);
        BrainRide ride("");
        ride.h.AddFlatGround(-40.0f, 110.0f);
        qv::World& world = ride.h.GetWorld();
        qv::GameObject* level = world.CreateObject("Level");
        for (auto* box : world.FindObjectsOfType<qv::BoxCollider>())
            box->GetGameObject().GetTransform().SetParent(&level->GetTransform());
        auto* nav = level->AddComponent<NavMeshManager>();
        qv::GameObject* back = world.CreateObject("Lap return", level);
        back->GetTransform().SetPosition({-24, 0, 0});
        qv::GameObject* line = qv::TemplateLoader::Instantiate(world, "Prefabs/Pieces/FinishLine");
        qv::GameObject* teleport = qv::TemplateLoader::Instantiate(world, "Prefabs/Pieces/TeleportPair");
        ASSERT_TRUE(line && teleport);
        line->GetTransform().SetPosition({c.lineX, 0, 0});
        teleport->GetTransform().SetPosition({90, 0, 0});
        Teleport* entrance = teleport->GetComponentInChildren<Teleport>();
        ASSERT_NE(entrance, nullptr);
        entrance->teleportPosition = back;
        // one each 6 apart (0.6 s): the leader crosses first and should stay first
        PlayerController& leader = ride.PlaceOpponent(70, 100);
        PlayerController& second = ride.PlaceOpponent(64, 100);
        PlayerController& third = ride.PlaceOpponent(58, 100);
        nav->InitNavMesh({&leader, &second, &third}, {90, 0, 0});
        ride.h.StartRace();
        int passes = 0, leaderLast = 0, published = nav->PublishedPasses();
        ride.h.StepUntil(
            [&] {
                nav->UpdateRanks();
                if (nav->PublishedPasses() != published) {
                    published = nav->PublishedPasses();
                    ++passes;
                    leaderLast += nav->ranks.back().playerMotor.Get() == &leader ? 1 : 0;
                }
                return third.GetLapCount() == 1 && third.GetTransform().Position().x > 0.0f;
            },
            8.0);
        ASSERT_EQ(third.GetLapCount(), 1) << "everyone completed the lap";
        EXPECT_EQ(leader.GetLapCount(), 1);
        EXPECT_EQ(second.GetLapCount(), 1);
        EXPECT_GT(passes, 100);
        if (c.leaderShownLast)
            EXPECT_GT(leaderLast, 10) << "the fixture must show the fault it guards against";
        else
            EXPECT_EQ(leaderLast, 0) << "the leader ranked last in " << leaderLast << " of " << passes
                                     << " passes";
    }
}

}  // namespace
}  // namespace quorvex::test
