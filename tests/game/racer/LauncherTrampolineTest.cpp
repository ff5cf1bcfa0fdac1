/*
 * Checks the trampoline at two levels: its trick draw alone on a component in a bare World, and
 * whole launches of a riding racer through TriggerTestRig. The launch tests set the pad's fields
 * before StartRace, then step the race until a condition on speed or state holds, with a time
 * limit that fails the test. Each launch case builds its own rig, so no speed, trick or animation
 * state carries over to the next. Expected speeds follow from impulse divided by mass, plus the
 * racer's own drive where it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TriggerTestRig.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/racer/Trampoline.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
using JT = Trampoline::JumpType;

// A type other than Random is returned as it stands. Under Random the position in the weight list
// picks the trick: in {0, 2} all the weight sits at index 1, which is TrunRound. A list that is
// empty or whose sum is zero or below, such as -3 + 1 = -2, falls back to Normal.
TEST(LauncherTrampoline, TrickChoiceFollowsTypeAndWeights) {
    struct Case {
        const char* name;
        JT type;
        std::vector<int> weights;
        std::map<JT, int> expectedShare;  // trick -> expected draws out of 400 (±40 %)
    };
    const std::vector<Case> cases = {
        {"FixedTypeIgnoresWeights", JT::Fly, {0, 0, 5, 0, 0}, {{JT::Fly, 400}}},
        {"OnlyBackFlipWeighted", JT::Random, {0, 0, 5, 0, 0}, {{JT::BcakFlip, 400}}},
        {"AllWeightsZero", JT::Random, {0, 0, 0, 0, 0}, {{JT::Normal, 400}}},
        {"NoWeights", JT::Random, {}, {{JT::Normal, 400}}},
        {"NegativeSum", JT::Random, {-3, 1}, {{JT::Normal, 400}}},
        {"OneToThree", JT::Random, {1, 0, 0, 0, 3}, {{JT::Normal, 100}, {JT::OneHand, 300}}},
        {"ShortList", JT::Random, {0, 2}, {{JT::TrunRound, 400}}},
    };
    qv::World world;
    auto* t = world.CreateObject("Trampoline")->AddComponent<Trampoline>();
    for (const Case& c : cases) {
        // Reseeding gives each case the same random sequence, so a result doesn't depend on the
        // cases that ran before it.
        qv::Random::InitState(17);
        t->curJumpType = c.type;
        t->JumpTypeWeight = c.weights;
        std::map<JT, int> drawn;
        for (int i = 0; i < 400; ++i)
            ++drawn[t->GetJumpType()];
        // Rejects any trick outside the table. The share check alone would let a few strays
        // through, as 400 ± 40 % accepts a count as low as 240.
        for (const auto& [type, count] : drawn)
            EXPECT_TRUE(c.expectedShare.count(type)) << c.name << ": drew " << int(type);
        // For a trick that was never drawn, drawn[type] inserts a zero, which then fails the range
        // check.
        for (const auto& [type, share] : c.expectedShare)
            EXPECT_NEAR(drawn[type], share, share * 0.4) << c.name << ": trick " << int(type);
    }
}

TEST(LauncherTrampoline, LaunchPlaysTrickAndUsesUpExtraJump) {
    struct Case {
        JT type;
        const char* state;
        bool headHidden;
    };
    for (const Case& c :
         {Case{JT::Normal, "Jump Start", false}, Case{JT::TrunRound, "Jump Turn Round", false},
          Case{JT::BcakFlip, "Jump Back Flip", true}, Case{JT::Fly, "Jump Fly", false},
          Case{JT::OneHand, "Jump One Hand", false}}) {
        TriggerTestRig rig;
        rig.h.AddFlatGround();
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        qv::GameObject* pad = rig.Piece("Trampoline", {10, 0, 0});
        ASSERT_NE(pad, nullptr);
        pad->GetComponent<Trampoline>()->curJumpType = c.type;
        rig.h.StartRace();
        // Gathers the state names of the whole flight, because the launch state may already have
        // been left when stepping stops.
        std::set<std::string> states;
        float topSpeedUp = 0.0f;
        ASSERT_TRUE(rig.h.StepUntil(
            [&] {
                states.insert(rig.h.Anim()->CurrentStateName());
                topSpeedUp = std::max(topSpeedUp, rig.h.Velocity().y);
                // The second half waits until the climb has slowed below 20, by which time the
                // peak is on record. Without the first half the predicate would hold while the
                // racer is still on the ground.
                return topSpeedUp > 1.0f && rig.h.Velocity().y < 20.0f;
            },
            3.0))
            << "never launched";
        EXPECT_TRUE(states.count(c.state)) << c.state;
        EXPECT_NEAR(topSpeedUp, 28.0f, 0.8f) << "impulse 56 on mass 2, from a zeroed vertical speed";
        EXPECT_EQ(racer.isStopHeadInfo, c.headHidden) << c.state;
        EXPECT_TRUE(racer.IsDoubleJumped());
        EXPECT_FALSE(racer.Jump()) << "no extra jump after a launch";
        EXPECT_EQ(rig.TrackProblems(), "");
    }
}

// With disabledXVelocity the racer stops, takes the side the launch points to and flies the arc
// with its forward drive suspended: its horizontal speed stays that of the launch until it lands.
// Without it the drive pulls the speed back toward the racer's own during the flight.
TEST(LauncherTrampoline, DisabledXVelocityKeepsLaunchSpeedUntilLanding) {
    struct Case {
        bool disabled;
        float jumpX;
        float direction;     // move direction x after the launch
        float launchSpeedX;  // horizontal speed right after the launch
        bool keptInFlight;
    };
    // -9.5 or +9.5 from the launch's own reset, plus 0.3 x 56 / 2 = 8.4 from the impulse.
    for (const Case& c : {Case{true, -0.3f, -1.0f, -17.9f, true}, Case{true, 0.3f, 1.0f, 17.9f, true},
                          Case{false, 0.3f, 1.0f, 17.9f, false}}) {
        TriggerTestRig rig;
        // The leftward case flies about 17.9 x 1.6 = 29 units back past the start and then rides
        // on, so it needs ground at negative x too.
        rig.h.AddFlatGround(-100.0f, 400.0f);
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        qv::GameObject* pad = rig.Piece("Trampoline", {10, 0, 0});
        ASSERT_NE(pad, nullptr);
        auto* t = pad->GetComponent<Trampoline>();
        t->disabledXVelocity = c.disabled;
        // The vector scales the impulse without being normalised: x 0.3 gives exactly 0.3 x 56 / 2
        // = 8.4.
        t->jumpDirection = {c.jumpX, 1, 0};
        t->curJumpType = JT::Normal;
        rig.h.StartRace();
        // Stops early in the climb, so the horizontal speed is read before the flight can change
        // it.
        ASSERT_TRUE(rig.h.StepUntil([&] { return rig.h.Velocity().y > 20.0f; }, 3.0)) << "never launched";
        EXPECT_EQ(racer.GetMoveDirection().x, c.direction);
        EXPECT_NEAR(rig.h.Velocity().x, c.launchSpeedX, 0.05f);
        std::vector<float> flightSpeeds;
        ASSERT_TRUE(rig.h.StepUntil(
            [&] {
                if (racer.GetState() == S::OnGround)
                    return true;
                flightSpeeds.push_back(rig.h.Velocity().x);
                return false;
            },
            4.0))
            << "never landed";
        // Also guards the dereferences below: with no samples, minmax_element would return end
        // iterators.
        ASSERT_GT(flightSpeeds.size(), 30u) << "a flight of about 1.6 s";
        const auto [slowest, fastest] = std::minmax_element(flightSpeeds.begin(), flightSpeeds.end());
        if (c.keptInFlight) {
            EXPECT_NEAR(*slowest, c.launchSpeedX, 0.05f);
            EXPECT_NEAR(*fastest, c.launchSpeedX, 0.05f);
        } else {
            // Only the last sample is compared, since the speed falls gradually from 17.9.
            EXPECT_LT(std::fabs(flightSpeeds.back()), 11.0f) << "the drive pulled the speed back toward 9.5";
        }
        rig.h.StepSeconds(2.0);
        EXPECT_NEAR(rig.h.Velocity().x, 9.5f * c.direction, 0.3f) << "the drive is back after landing";
    }
}

}  // namespace
}  // namespace quorvex::test
