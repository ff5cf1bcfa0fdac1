#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ObstacleTestRig.h"
#include "engine/physics/CharacterJoint.h"

namespace quorvex::test {
namespace {

// A rope of length L hangs ⌊L ÷ 1.5⌋ + 1 segments 1.5 apart below its anchor: the top one fixed,
// each other joined to the one above, all sharing the hidden placeholder as their rope, the drag
// of the last ones lowered, and the whole rope set swinging toward +x.
TEST(ObstacleRopeBuildTest, SegmentsHangFromTheAnchorJoinedAndSwinging) {
    struct Case {
        float length;
        int segments;
        int dragFrom;  // first segment whose drag is lowered
    };
    const Case cases[] = {
        {0.0f, 1, 0}, {1.4f, 1, 0}, {1.5f, 2, 1}, {9.0f, 7, 4}, {30.0f, 21, 14}, {36.0f, 25, 18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("rope " + std::to_string(k.length) + " long");
        ObstacleRig rig;
        rig.h.AddFlatGround();
        auto& spawn = rig.Piece<RopeSpawn>("Prefabs/Pieces/Rope", {30, 50, 3});
        spawn.ropeFinishPosition->GetTransform().SetLocalPosition({0, -k.length, 0});
        rig.h.Step(1);  // the spawner builds before its first frame

        EXPECT_EQ(RopeSpawn::SegmentCount(k.length), k.segments);
        EXPECT_EQ(RopeSpawn::DragFalloffStart(k.segments), k.dragFrom);
        ASSERT_EQ(int(spawn.rigids.size()), k.segments);
        EXPECT_FLOAT_EQ(spawn.ropeDistance, k.length);
        EXPECT_EQ(spawn.GetTransform().Position().z, 0.0f) << "the rope hangs in the racers' plane";
        Rope* identity = spawn.rope.Get();
        ASSERT_NE(identity, nullptr);
        ASSERT_NE(identity->GetGameObject().Find("Mesh"), nullptr);
        EXPECT_FALSE(identity->GetGameObject().Find("Mesh")->ActiveSelf()) << "the placeholder is hidden";

        for (int i = 0; i < k.segments; ++i) {
            SCOPED_TRACE("segment " + std::to_string(i));
            qv::RigidBody& body = *spawn.rigids[std::size_t(i)];
            qv::GameObject& o = body.GetGameObject();
            EXPECT_EQ(o.GetTransform().Parent(), &spawn.GetTransform());
            EXPECT_EQ(body.IsKinematic(), i == 0);
            EXPECT_TRUE(body.FreezePosition().z);
            EXPECT_TRUE(o.Find("Mesh")->ActiveSelf());
            EXPECT_EQ(o.GetComponent<Rope>()->parentRope.Get(), identity);
            const float drag = i >= k.dragFrom ? std::max(0.0f, 0.2f - 0.1f * float(i)) : 0.2f;
            EXPECT_NEAR(body.Drag(), drag, 1e-6f);
            // Built 1.5 apart; one step of hanging and swinging moves them only a little.
            EXPECT_NEAR(o.GetTransform().LocalPosition().y, -1.5f * float(i), 0.05f);
            auto* joint = o.GetComponent<qv::CharacterJoint>();
            ASSERT_NE(joint, nullptr);
            if (i == 0) {
                EXPECT_FALSE(joint->Enabled()) << "the anchor hangs from nothing";
            } else {
                EXPECT_EQ(joint->ConnectedBody(), spawn.rigids[std::size_t(i - 1)].Get());
                EXPECT_TRUE(joint->IsConnected());
            }
        }

        rig.h.StepSeconds(0.5);
        const qv::RigidBody& last = *spawn.rigids.back();
        if (k.segments > 1) {
            EXPECT_GT(last.GetTransform().Position().x, 30.0f) << "set swinging toward +x";
            // The joints hold: the last segment is still about the rope's length below the anchor.
            const float below = 50.0f - last.GetTransform().Position().y;
            EXPECT_NEAR(below, 1.5f * float(k.segments - 1), 0.05f * float(k.segments));
        } else {
            EXPECT_EQ(last.GetTransform().Position(), glm::vec3(30, 50, 0));
        }
        EXPECT_EQ(spawn.rigids.front()->GetTransform().Position(), glm::vec3(30, 50, 0));

        // The nearest segment is the one a racer touches first.
        ObstacleRig::Put(rig.Racer({0, 0, 0}), last.GetTransform().Position() + glm::vec3(1, 0.4f, 0));
        Rope* nearest = identity->GetClosestRope(&rig.h.Racer());
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest, spawn.rigids.back()->GetComponent<Rope>());
    }
}

// A rope whose segment template is missing builds nothing and says so; a racer touching what is
// left is not attached and nothing breaks.
TEST(ObstacleRopeBuildTest, MissingSegmentTemplateBuildsNothing) {
    ObstacleRig rig;
    rig.h.AddFlatGround();
    auto& spawn = rig.Piece<RopeSpawn>("Prefabs/Pieces/Rope", {30, 14, 0});
    spawn.ropePrefab = "Prefabs/Pieces/NoSuchSegment";
    PlayerController& r = rig.Racer({0, 0, 0});
    rig.h.StartRace();
    EXPECT_TRUE(spawn.rigids.empty());
    bool logged = false;
    for (const auto& e : rig.h.log.Entries())
        logged =
            logged || (e.level == qv::LogLevel::Error && e.text.find("NoSuchSegment") != std::string::npos);
    EXPECT_TRUE(logged);
    EXPECT_EQ(spawn.rope->GetClosestRope(&r), nullptr);
    EXPECT_FALSE(ObstacleRig::Control<RopeControl>(r).StartRope(spawn.rope->GetClosestRope(&r)));
    EXPECT_EQ(r.GetState(), GameDefine::PlayerState::OnGround);
}

}  // namespace
}  // namespace quorvex::test
