#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ObstacleTestRig.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

// Every obstacle refuses a racer whose last platform it is; all but the zipline refuse while
// interaction is off. An accepted racer takes the obstacle's state, remembers the obstacle and
// loses an applied area force.
TEST(ObstacleAttachTest, InteractionAndLastPlatformRules) {
    enum class Last { None, Same, Other };
    for (ObstacleKind kind : {ObstacleKind::Ladder, ObstacleKind::Pole, ObstacleKind::Rope,
                              ObstacleKind::Swing, ObstacleKind::Zipline}) {
        for (bool interaction : {true, false}) {
            for (Last last : {Last::None, Last::Same, Last::Other}) {
                SCOPED_TRACE(std::string(KindName(kind)) +
                             (interaction ? ", interaction on" : ", interaction off") +
                             (last == Last::None   ? ", no last platform"
                              : last == Last::Same ? ", last platform is this one"
                                                   : ", last platform is another"));
                ObstacleCourse c;
                PlayerController& r = *c.racer;
                r.SetInteractionState(interaction);
                PlatformBase* other =
                    kind == ObstacleKind::Ladder ? static_cast<PlatformBase*>(c.pole) : c.ladder;
                if (last == Last::Same)
                    r.SetLastPlatform(c.Platform(kind));
                if (last == Last::Other)
                    r.SetLastPlatform(other);
                r.ApplyAreaForce(0.5f, 0.7f, false, false);
                PlatformBase* lastBefore = r.GetLastPlatform();

                const bool expected = (interaction || kind == ObstacleKind::Zipline) && last != Last::Same;
                const bool attached = c.Attach(kind);
                ASSERT_EQ(attached, expected);
                if (expected) {
                    EXPECT_EQ(r.GetState(), ObstacleState(kind));
                    EXPECT_EQ(r.GetLastPlatform(), c.Platform(kind));
                    EXPECT_TRUE(c.rig.h.Anim()->GetBool(ObstacleAnimFlag(kind)));
                    EXPECT_FALSE(r.IsAreaForceApplied());
                    EXPECT_FLOAT_EQ(r.GetJumpPower(), PlayerController::DefaultJumpPower);
                    const float factor = kind == ObstacleKind::Zipline  ? c.zipline->speedMultiplier
                                         : kind == ObstacleKind::Ladder ? c.ladder->ladderMultiplier
                                                                        : 1.0f;
                    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), factor);
                    EXPECT_EQ(r.GetTransform().Position().z, 0.0f);
                } else {
                    EXPECT_EQ(r.GetState(), S::OnGround);
                    EXPECT_EQ(r.GetLastPlatform(), lastBefore);
                    EXPECT_TRUE(r.IsAreaForceApplied());
                    EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 0.5f);
                    EXPECT_FALSE(c.rig.h.Anim()->GetBool(ObstacleAnimFlag(kind)));
                }
            }
        }
    }
}

// A tap lets go of every obstacle at once, however short the hold: the ladder without an impulse,
// pole, rope and swing with their exit impulses, the zipline with its hop.
TEST(ObstacleAttachTest, TapLetsGoAtOnce) {
    for (ObstacleKind kind : {ObstacleKind::Ladder, ObstacleKind::Pole, ObstacleKind::Rope,
                              ObstacleKind::Swing, ObstacleKind::Zipline}) {
        SCOPED_TRACE(KindName(kind));
        ObstacleCourse c;
        PlayerController& r = *c.racer;
        ASSERT_TRUE(c.Attach(kind));
        const glm::vec3 before = r.GetRigidbody()->Velocity();
        ASSERT_TRUE(r.Jump());
        EXPECT_EQ(r.GetState(), GameDefine::PlayerState::OnAir);
        EXPECT_FALSE(c.rig.h.Anim()->GetBool(ObstacleAnimFlag(kind)));
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.0f);
        const glm::vec3 v = r.GetRigidbody()->Velocity();
        glm::vec3 expected = before;
        switch (kind) {
            case ObstacleKind::Ladder:
                break;
            case ObstacleKind::Pole:
                expected = c.pole->exitForce / ObstacleRig::kMass;
                break;
            case ObstacleKind::Rope:
                expected = c.rope->rigids.front()->GetComponent<Rope>()->exitForce / ObstacleRig::kMass;
                break;
            case ObstacleKind::Swing:
                expected = c.swing->exitForce / ObstacleRig::kMass;
                break;
            case ObstacleKind::Zipline:
                // The tap levels the velocity to the riding speed first; then the hop.
                expected = {r.GetMoveSpeed(), ZiplineControl::HopImpulse / ObstacleRig::kMass, 0.0f};
                break;
        }
        EXPECT_LT(glm::length(v - expected), 1e-4f) << v.x << ", " << v.y;
        EXPECT_EQ(r.GetTransform().Parent(), nullptr);
    }
}

// A ladder catches a racer only from below and at least 1.5 under its line, and hangs it exactly
// 2.5 from the line on the side it came from, whatever the slope.
TEST(ObstacleAttachTest, LadderCatchesFromBelowAtDistanceAndHangsAtTwoAndAHalf) {
    struct Case {
        const char* name;
        float slope;     // degrees, the ladder root's z angle
        glm::vec3 from;  // racer's feet relative to the nearest point of the line (x-y)
        bool attaches;
    };
    const Case cases[] = {
        {"straight below, 4 under", 0, {0, -4, 0}, true},
        {"straight below, exactly 1.5", 0, {0, -1.5f, 0}, true},
        {"straight below, 1.4 under", 0, {0, -1.4f, 0}, false},
        {"above the line", 0, {0, 2, 0}, false},
        {"on the line", 0, {0, 0, 0}, false},
        {"under a rising ladder, off to the side", 20, {0.9f, -2.4f, 0}, true},
        {"above a rising ladder", 20, {-0.7f, 1.9f, 0}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ObstacleRig rig;
        rig.h.AddFlatGround();
        auto& ladder = rig.Piece<LadderPlatform>("Prefabs/Pieces/Ladder", {20, 9, 0});
        ladder.ladderMultiplier = 1.2f;
        ladder.GetTransform().SetLocalEulerAngles({0, 0, k.slope});
        PlayerController& r = rig.Racer({0, 0, 0});
        rig.h.StartRace();

        const glm::vec3 direction = ladder.GetLadderDirection();
        const glm::vec3 onLine = glm::vec3(20, 9, 0) + direction * 5.0f;
        // `from` is given in the ladder's frame: x along the line, y across it.
        const glm::vec3 across{-direction.y, direction.x, 0.0f};
        const glm::vec3 feet = onLine + direction * k.from.x + across * k.from.y;
        ObstacleRig::Put(r, feet, {3, -4, 0});
        ASSERT_EQ(ObstacleRig::Control<LadderControl>(r).StartLadder(&ladder), k.attaches);
        if (!k.attaches) {
            EXPECT_EQ(r.GetTransform().Position(), feet);
            EXPECT_EQ(r.GetState(), S::OnGround);
            continue;
        }
        const glm::vec3 hang = r.GetTransform().Position();
        const glm::vec3 nearest = ladder.GetClosestPoint(hang);
        EXPECT_NEAR(glm::length(hang - nearest), 2.5f, 1e-4f);
        EXPECT_LT(glm::dot(hang - nearest, across), 0.0f) << "on the side it came from, below";
        EXPECT_NEAR(glm::length(nearest - ladder.GetClosestPoint(feet)), 0.0f, 1e-4f) << "straight across";
        EXPECT_EQ(r.GetRigidbody()->Velocity(), glm::vec3(0.0f));
        EXPECT_NEAR(glm::length(r.GetMoveDirection() - direction), 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.2f);
    }
}

// A zipline takes a racer whose feet are on the line or within 1 above it, falling or level; not
// below it, not higher, not while it still rises.
TEST(ObstacleAttachTest, ZiplineCatchesOnlyFallingRacersJustAboveTheLine) {
    struct Case {
        const char* name;
        float above;  // feet above the line
        float vy;
        bool catches;
    };
    const Case cases[] = {
        {"0.5 above, falling", 0.5f, -3, true},   {"on the line, level", 0, 0, true},
        {"1.0 above, falling", 1.0f, -8, true},   {"1.2 above, falling", 1.2f, -3, false},
        {"0.2 below, falling", -0.2f, -3, false}, {"0.5 above, rising", 0.5f, 0.5f, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ObstacleRig rig;
        rig.h.AddFlatGround();
        auto& line = rig.Piece<Zipline>("Prefabs/Pieces/Zipline", {10, 5, 0});
        line.GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
        PlayerController& r = rig.Racer({0, 0, 0});
        rig.h.StartRace();
        rig.h.Visual().calls.clear();

        ObstacleRig::Put(r, {20, 5 + k.above, 0}, {9.5f, k.vy, 0});
        ASSERT_EQ(ObstacleRig::Control<ZiplineControl>(r).StartZipline(&line), k.catches);
        if (!k.catches) {
            EXPECT_EQ(r.GetState(), S::OnGround);
            EXPECT_EQ(r.GetTransform().Position(), glm::vec3(20, 5 + k.above, 0));
            continue;
        }
        EXPECT_NEAR(glm::length(r.GetTransform().Position() - glm::vec3(20, 4.9f, 0)), 0.0f, 1e-4f)
            << "0.1 below the line";
        EXPECT_EQ(r.GetMoveDirection(), glm::vec3(1, 0, 0));
        EXPECT_FLOAT_EQ(r.GetSpeedMultiplier(), 1.5f);
        EXPECT_FALSE(rig.h.Anim()->GetBool("isJumped"));
        const glm::vec3 facing = r.parentTransform->GetTransform().LocalEulerAngles();
        EXPECT_NEAR(facing.y, 15.0f, 1e-3f);
        EXPECT_TRUE(rig.h.Visual().Called("SetZipLineFxState 1"));
    }
}

}  // namespace
}  // namespace quorvex::test
