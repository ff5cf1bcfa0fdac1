#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TriggerTestRig.h"
#include "game/racer/FlipPlatform.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

// True while the physics has a solid contact between one of the racer's colliders and `platform`.
bool Touching(TriggerTestRig& rig, const qv::GameObject& platform) {
    const qv::GameObject& racer = rig.h.Racer().GetGameObject();
    for (const auto& c : rig.h.Physics().CurrentContacts()) {
        if (c.trigger)
            continue;
        const qv::GameObject& a = c.a->GetGameObject();
        const qv::GameObject& b = c.b->GetGameObject();
        const bool aRacer = &a == &racer || a.Parent() == &racer;
        const bool bRacer = &b == &racer || b.Parent() == &racer;
        if ((aRacer && &b == &platform) || (bRacer && &a == &platform))
            return true;
    }
    return false;
}

// A flip platform flush with the ground: the speed factor holds exactly while the racer rides on
// it, the direction is taken, and the factor is divided out again when the racer rides off.
TEST(LauncherFlipPlatform, FactorHoldsDuringContactAndIsRestored) {
    struct Case {
        float factor;
        float startMultiplier;  // the racer's own multiplier before the platform
        float directionX;
    };
    // (Factors below 1 make no sense on a platform: every landing raises the racer's multiplier back
    // to at least 1.)
    for (const Case& c : {Case{2.0f, 1.0f, 1.0f}, Case{1.5f, 2.0f, 1.0f}, Case{2.0f, 1.0f, -1.0f}}) {
        TriggerTestRig rig;
        rig.h.AddFlatGround(-100.0f, 400.0f);
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        qv::GameObject* platform = rig.Piece("FlipPlatform", {10, 0, 0});
        ASSERT_NE(platform, nullptr);
        auto* flip = platform->GetComponent<FlipPlatform>();
        flip->speedMultiplier = c.factor;
        flip->MoveDirection = {c.directionX, 0, 0};
        rig.h.StartRace();
        racer.Motion().SetSpeedMultiplier(c.startMultiplier);

        std::vector<float> onPlatform;  // the multiplier at frames in contact with the platform
        rig.h.StepUntil(
            [&] {
                const float x = rig.h.Position().x;
                if (Touching(rig, *platform))
                    onPlatform.push_back(racer.GetSpeedMultiplier());
                return racer.GetMoveDirection().x != c.directionX
                           ? false
                           : (x > 24.0f || (c.directionX < 0 && x < 0.0f));
            },
            8.0);
        ASSERT_GT(onPlatform.size(), 10u) << "the racer rode over the platform";
        if (c.directionX > 0) {
            for (float m : onPlatform)
                ASSERT_FLOAT_EQ(m, c.startMultiplier * c.factor) << "factor " << c.factor;
        }
        EXPECT_EQ(racer.GetMoveDirection().x, c.directionX);
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), c.startMultiplier) << "factor " << c.factor;
        EXPECT_EQ(racer.GetState(), S::OnGround);
        EXPECT_EQ(rig.TrackProblems(), "");
    }
}

// The ramp piece: entering the volume makes the racer OnRamp with its bike collider off; the riding
// surface starts the ramp look and puts its factors on (jump power 19.5 x 1.5 = 29.25, speed x 1.2);
// flying off the lip divides them out, leaving the volume ends the ramp in the air, and the racer
// lands on the ground beyond.
TEST(LauncherRamp, SurfaceFactorsHoldOnTheRampAndAreRestored) {
    TriggerTestRig rig;
    rig.h.AddFlatGround();
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    ASSERT_NE(rig.Piece("Ramp", {10, 0, 0}), nullptr);
    rig.h.StartRace();

    float topJumpPower = 0.0f, topSpeedMultiplier = 0.0f, topHeight = 0.0f;
    bool animOnRampSeen = false;
    ASSERT_TRUE(rig.h.StepUntil(
        [&] {
            topJumpPower = std::max(topJumpPower, racer.GetJumpPower());
            topSpeedMultiplier = std::max(topSpeedMultiplier, racer.GetSpeedMultiplier());
            topHeight = std::max(topHeight, rig.h.Position().y);
            if (racer.GetState() == S::OnRamp && racer.GetAnimBool("OnRamp")) {
                animOnRampSeen = true;
                EXPECT_FALSE(racer.GetAnimBool("OnGround"));
                EXPECT_FALSE(racer.GetAnimBool("OnAir"));
            }
            return rig.h.Position().x > 30.0f && racer.GetState() == S::OnGround;
        },
        8.0))
        << "never landed beyond the ramp; states " << rig.h.StateSequence().size();
    EXPECT_GT(topHeight, 3.5f) << "the racer rode up the slope";
    EXPECT_FLOAT_EQ(topJumpPower, 29.25f);
    EXPECT_FLOAT_EQ(topSpeedMultiplier, 1.2f);
    EXPECT_TRUE(animOnRampSeen);
    EXPECT_FLOAT_EQ(racer.GetJumpPower(), 19.5f);
    EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), 1.0f);
    EXPECT_FALSE(racer.GetAnimBool("OnRamp"));
    EXPECT_EQ(racer.GetLastPlatform(), nullptr);

    const std::vector<S> states = rig.h.StateSequence();
    const auto onRamp = std::find(states.begin(), states.end(), S::OnRamp);
    ASSERT_NE(onRamp, states.end());
    ASSERT_NE(onRamp + 1, states.end());
    EXPECT_EQ(*(onRamp + 1), S::OnAir) << "leaving the volume puts the racer in the air";

    // From the ramp volume on: bike collider off, smoke on once (no blinking while riding up), off
    // at the lip and again by the ramp's end, bike collider on.
    const auto& calls = rig.h.Visual().calls;
    std::vector<std::string> switches;
    for (auto it = std::find(calls.begin(), calls.end(), "SetBikeColliderState 0"); it != calls.end(); ++it)
        if (it->rfind("SetBikeColliderState", 0) == 0 || it->rfind("SetRampSmokeState", 0) == 0)
            switches.push_back(*it);
    EXPECT_EQ(switches, (std::vector<std::string>{"SetBikeColliderState 0", "SetRampSmokeState 1",
                                                  "SetRampSmokeState 0", "SetRampSmokeState 0",
                                                  "SetBikeColliderState 1"}));
    EXPECT_EQ(rig.TrackProblems(), "");
}

}  // namespace
}  // namespace quorvex::test
