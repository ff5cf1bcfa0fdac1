#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TriggerTestRig.h"
#include "game/racer/ForceArea.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

// A force area with the piece's factors (speed x 0.3, jump x 0.7) on a racer with its own multiplier
// m: inside, the factors hold, a tap in the air does nothing and a tap on the ground within 1.1 s of
// the last jump does nothing; leaving the volume in the air restores nothing; landing outside
// restores m and 19.5. The area is twice the piece's length so that a racer at m = 2 is still inside
// when its jump lock ends.
TEST(LauncherForceArea, FactorsAndJumpLockHoldUntilLandingOutside) {
    for (float m : {1.0f, 2.0f}) {
        SCOPED_TRACE("own multiplier " + std::to_string(m));
        TriggerTestRig rig;
        rig.h.AddFlatGround();
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        auto* area = rig.Volume("Long area", {20, 3, 0}, {20, 6, 4})->AddComponent<ForceArea>();
        area->speedMultiplier = 0.3f;
        area->jumpMultiplier = 0.7f;
        area->IsShowForceAnima = true;
        constexpr float kAreaEnd = 30.0f;
        rig.h.StartRace();
        racer.Motion().SetSpeedMultiplier(m);

        ASSERT_TRUE(rig.h.StepUntil([&] { return racer.IsAreaForceApplied(); }, 3.0));
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), 0.3f * m);
        EXPECT_FLOAT_EQ(racer.GetJumpPower(), 19.5f * 0.7f);
        EXPECT_TRUE(racer.GetInForceArea());
        EXPECT_EQ(rig.h.Anim()->GetInteger("RunType"), 1);
        EXPECT_TRUE(rig.h.Visual().Called("SetHanFxState 1"));
        rig.h.StepSeconds(0.5);
        ASSERT_EQ(racer.GetState(), S::OnGround);

        ASSERT_TRUE(racer.Jump()) << "the first jump under the area";
        const double jumpedAt = rig.h.RaceTime();
        ASSERT_TRUE(rig.h.StepUntil([&] { return racer.GetState() == S::OnAir; }, 0.5));
        EXPECT_FALSE(racer.Jump()) << "no jump in the air under an area force";
        ASSERT_TRUE(rig.h.StepUntil([&] { return racer.GetState() == S::OnGround; }, 2.0));
        ASSERT_LT(rig.h.RaceTime() - jumpedAt, 1.0);
        EXPECT_FALSE(racer.Jump()) << "landed, but within 1.1 s of the jump";
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), 0.3f * m) << "a jump inside keeps the factors";

        // Leave the volume in the air: jump (the lock over) just before the racer's trigger clears
        // the area's end.
        ASSERT_TRUE(rig.h.StepUntil(
            [&] {
                return rig.h.Position().x > kAreaEnd + 0.4f && racer.GetState() == S::OnGround &&
                       rig.h.RaceTime() > jumpedAt + 1.15;
            },
            8.0));
        ASSERT_TRUE(racer.GetInForceArea()) << "x " << rig.h.Position().x << ", jumped at " << jumpedAt;
        ASSERT_TRUE(racer.Jump()) << "more than 1.1 s after the last jump";
        ASSERT_TRUE(rig.h.StepUntil([&] { return !racer.GetInForceArea(); }, 1.0)) << "never left the area";
        ASSERT_EQ(racer.GetState(), S::OnAir);
        EXPECT_TRUE(racer.IsAreaForceApplied()) << "leaving the volume restores nothing";
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), 0.3f * m);
        ASSERT_TRUE(rig.h.StepUntil([&] { return racer.GetState() == S::OnGround; }, 2.0));
        EXPECT_FALSE(racer.IsAreaForceApplied());
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), m);
        EXPECT_FLOAT_EQ(racer.GetJumpPower(), 19.5f);
        EXPECT_EQ(rig.h.Anim()->GetInteger("RunType"), 0);
        EXPECT_TRUE(rig.h.Visual().Called("SetHanFxState 0"));
        EXPECT_EQ(rig.TrackProblems(), "");
    }
}

// A stronger force area inside another one is ignored while the outer one's factors are applied.
TEST(LauncherForceArea, InnerAreaIgnoredWhileOuterApplied) {
    TriggerTestRig rig;
    rig.h.AddFlatGround();
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    ASSERT_NE(rig.Piece("ForceArea", {6, 0, 0}), nullptr);
    auto* inner = rig.Volume("Inner area", {11, 3, 0}, {2, 6, 4})->AddComponent<ForceArea>();
    inner->speedMultiplier = 0.1f;
    inner->jumpMultiplier = 0.1f;
    rig.h.StartRace();
    float lowest = 1.0f;
    bool wasInside = false;
    ASSERT_TRUE(rig.h.StepUntil(
        [&] {
            lowest = std::min(lowest, racer.GetSpeedMultiplier());
            wasInside = wasInside || std::fabs(rig.h.Position().x - 11.0f) < 0.5f;
            return rig.h.Position().x > 14.0f;
        },
        12.0));
    EXPECT_TRUE(wasInside);
    EXPECT_FLOAT_EQ(lowest, 0.3f);
    EXPECT_FLOAT_EQ(racer.GetJumpPower(), 19.5f * 0.7f);
}

// An area whose speed factor would stop a racer for good (0, below 0, not finite) is refused with
// one warning: the racer rides through at full speed and keeps its jumps.
TEST(LauncherForceArea, UnusableSpeedFactorRefusedWithOneWarning) {
    for (float factor : {0.0f, -0.5f, std::nanf("")}) {
        SCOPED_TRACE("speed factor " + std::to_string(factor));
        TriggerTestRig rig;
        rig.h.AddFlatGround();
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        auto* area = rig.Volume("Bad area", {20, 3, 0}, {10, 6, 4})->AddComponent<ForceArea>();
        area->speedMultiplier = factor;
        rig.h.StartRace();
        bool inside = false;
        ASSERT_TRUE(rig.h.StepUntil(
            [&] {
                inside = inside || std::fabs(rig.h.Position().x - 20.0f) < 1.0f;
                EXPECT_FALSE(racer.IsAreaForceApplied());
                return rig.h.Position().x > 30.0f;
            },
            5.0))
            << "the racer must get through";
        EXPECT_TRUE(inside);
        EXPECT_FLOAT_EQ(racer.GetSpeedMultiplier(), 1.0f);
        EXPECT_FLOAT_EQ(racer.GetJumpPower(), 19.5f);
        int warnings = 0;
        for (const auto& e : rig.h.log.Entries())
            if (e.level == qv::LogLevel::Warning && e.text.find("ForceArea 'Bad area'") != std::string::npos)
                ++warnings;
        EXPECT_EQ(warnings, 1) << rig.Problems();
    }
}

}  // namespace
}  // namespace quorvex::test
