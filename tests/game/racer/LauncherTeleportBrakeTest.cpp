#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TriggerTestRig.h"
#include "game/racer/Teleport.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

// The teleport piece moves the racer to its destination and gives it the exit direction; velocity
// and state go through unchanged, on the ground and in the air.
TEST(LauncherTeleport, KeepsVelocityAndStateChangesPositionAndDirection) {
    struct Case {
        const char* name;
        bool inAir;
        float exitX;
        glm::vec3 destination;
    };
    for (const Case& c :
         {Case{"Ground", false, 1.0f, {40, 0, 0}}, Case{"GroundTurned", false, -1.0f, {40, 0, 0}},
          Case{"Air", true, 1.0f, {40, 6, 0}}}) {
        SCOPED_TRACE(c.name);
        TriggerTestRig rig;
        rig.h.AddFlatGround();
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        qv::GameObject* pair = rig.Piece("TeleportPair", {12, 0, 0});
        ASSERT_NE(pair, nullptr);
        pair->Find("Exit")->GetTransform().SetPosition(c.destination);
        pair->Find("Entrance")->GetComponent<Teleport>()->exitDirection = {c.exitX, 0, 0};
        rig.h.StartRace();
        if (c.inAir) {
            ASSERT_TRUE(rig.h.StepUntil([&] { return rig.h.Position().x > 6.0f; }, 3.0));
            ASSERT_TRUE(racer.Jump());
        }
        glm::vec3 before{0.0f}, velocityBefore{0.0f};
        S stateBefore = S::OnGround;
        ASSERT_TRUE(rig.h.StepUntil(
            [&] {
                if (rig.h.Position().x > 30.0f)
                    return true;
                before = rig.h.Position();
                velocityBefore = rig.h.Velocity();
                stateBefore = racer.GetState();
                return false;
            },
            3.0))
            << "never teleported";
        // One frame lies between the two reads: at most a physics step or two of driving and
        // falling (0.7 units/s of vertical speed a step) on top of the teleport.
        EXPECT_NEAR(rig.h.Position().x, c.destination.x, 0.6f);
        EXPECT_NEAR(rig.h.Position().y, c.destination.y, 0.6f);
        // In the air the destination lies well above the racer, so keeping its height would show.
        if (c.inAir) {
            EXPECT_GT(c.destination.y - before.y, 2.0f);
        }
        EXPECT_EQ(rig.h.Position().z, 0.0f);
        EXPECT_NEAR(rig.h.Velocity().x, velocityBefore.x, 0.5f);
        EXPECT_NEAR(rig.h.Velocity().y, velocityBefore.y, 1.5f);
        EXPECT_EQ(racer.GetState(), stateBefore);
        EXPECT_EQ(racer.GetState(), c.inAir ? S::OnAir : S::OnGround);
        EXPECT_EQ(racer.GetMoveDirection().x, c.exitX);
        EXPECT_EQ(rig.TrackProblems(), "");
    }
}

TEST(LauncherTeleport, WithoutDestinationWarnsOnceAndLeavesRacerAlone) {
    TriggerTestRig rig;
    rig.h.AddFlatGround();
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    qv::GameObject* pair = rig.Piece("TeleportPair", {8, 0, 0});
    ASSERT_NE(pair, nullptr);
    auto* teleport = pair->Find("Entrance")->GetComponent<Teleport>();
    teleport->teleportPosition = nullptr;
    teleport->exitDirection = {-1, 0, 0};
    rig.h.StartRace();
    rig.h.StepSeconds(3.0);
    EXPECT_GT(rig.h.Position().x, 15.0f);
    EXPECT_EQ(racer.GetMoveDirection().x, 1.0f);
    EXPECT_EQ(std::count_if(rig.h.log.Entries().begin(), rig.h.log.Entries().end(),
                            [](const qv::LogEntry& e) {
                                return e.text.find("no teleportPosition") != std::string::npos;
                            }),
              1);
}

// The brake piece changes the velocity by -6 along x at once, whatever the racer's mass; the drive
// then pulls the racer back to its speed.
TEST(LauncherBrake, VelocityChangeThenDriveRecovers) {
    TriggerTestRig rig;
    rig.h.AddFlatGround();
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    ASSERT_NE(rig.Piece("BrakeVolume", {25, 0, 0}), nullptr);
    rig.h.StartRace();
    ASSERT_TRUE(rig.h.StepUntil([&] { return rig.h.Position().x > 18.0f; }, 4.0));
    const float cruising = rig.h.Velocity().x;
    ASSERT_NEAR(cruising, 9.5f, 0.1f);
    float slowest = cruising;
    rig.h.StepUntil(
        [&] {
            slowest = std::min(slowest, rig.h.Velocity().x);
            return rig.h.Position().x > 30.0f;
        },
        3.0);
    // 9.5 - 6 = 3.5, seen at the earliest one drive step later (+6 x 0.066).
    EXPECT_GT(slowest, 3.4f);
    EXPECT_LT(slowest, 4.0f);
    EXPECT_EQ(racer.GetState(), S::OnGround);
    rig.h.StepSeconds(2.0);
    EXPECT_NEAR(rig.h.Velocity().x, 9.5f, 0.1f);
}

}  // namespace
}  // namespace quorvex::test
