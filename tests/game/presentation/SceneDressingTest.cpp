// The scene-dressing components: billboards facing the camera, spinning in smooth and stepped
// modes, the looping slide, the scrolling texture and the clip player's callbacks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/AnimationTool.h"
#include "game/presentation/BillBoard.h"
#include "game/presentation/LavaFlowControlUV.h"
#include "game/presentation/MoveTool.h"
#include "game/presentation/RotateSelf.h"

namespace quorvex {
namespace {

// Frame lengths that are exact in binary, so clocks add up exactly.
constexpr double kSixteenth = 0.0625;

// A quaternion and its negative describe the same turn, so the sign of the dot product is dropped.
// For unit quaternions its size is the cosine of half the angle between them, and 0.9999 allows
// about 1.6 degrees.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

class SceneDressingTest : public ::testing::Test {
  protected:
    // Sixteen frames of the default length make one second.
    void Frames(int n, double dt = kSixteenth) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(dt);
    }
    qv::World world;
};

TEST_F(SceneDressingTest, RotateDirectionsGiveTheirAxes) {
    using D = RotateSelf::RotateDirection;
    // The values 0 and 13, on either side of the range, give no axis. One component serves all
    // rows, so the row for 0 also shows that the axis left by 12 is cleared.
    const std::vector<std::pair<int, glm::vec3>> table{
        {1, {1, 0, 0}},    {2, {0, 1, 0}},    {3, {0, 0, 1}}, {4, {-1, 0, 0}}, {5, {0, -1, 0}},
        {6, {0, 0, -1}},   {7, {1, 1, 0}},    {8, {1, 0, 1}}, {9, {0, 1, 1}},  {10, {-1, -1, 0}},
        {11, {-1, 0, -1}}, {12, {0, -1, -1}}, {0, {0, 0, 0}}, {13, {0, 0, 0}},
    };
    auto* r = world.CreateObject("Spinner")->AddComponent<RotateSelf>();
    for (const auto& [value, axis] : table) {
        r->SetDirection(D(value));
        EXPECT_EQ(r->directionVector3, axis) << "direction " << value;
    }
}

TEST_F(SceneDressingTest, SteppedRotationHas36StepsAndAdvances60PerSecond) {
    qv::GameObject* o = world.CreateObject("Wheel");
    auto* r = o->AddComponent<RotateSelf>();
    r->rotateMode = RotateSelf::RotateMode::IntervalAngle;
    r->rotateDirection = RotateSelf::RotateDirection::Y_P;
    r->intervalAngle = 10;
    // In this mode the speed counts steps, not degrees: one frame adds 60 / 16 = 3.75 steps, and
    // the whole part picks step 3, at 30 degrees.
    r->rotateSpeed = 60;
    Frames(1);
    // 360 / 10 gives 36 steps, the last at 35 * 10 = 350. The test must stop here on a wrong size,
    // because the next line reads index 35.
    ASSERT_EQ(r->intervalAngleVector3.size(), 36u);
    EXPECT_EQ(r->intervalAngleVector3[35], glm::vec3(0, 350, 0));
    EXPECT_FLOAT_EQ(r->time, 3.75f);
    EXPECT_TRUE(SameRotation(o->GetTransform().LocalRotation(), qv::Transform::FromEuler({0, 30, 0})))
        << "step 3 after 3.75 steps";
    Frames(15);  // one second in all: 60 steps, 600 degrees, step 24 of 36
    // The counter itself is not wrapped after a full turn; only the choice of step is, 60 - 36 =
    // 24.
    EXPECT_FLOAT_EQ(r->time, 60.0f);
    EXPECT_TRUE(SameRotation(o->GetTransform().LocalRotation(), qv::Transform::FromEuler({0, 240, 0})));
}

TEST_F(SceneDressingTest, SmoothRotationTurnsAboutTheObjectsOwnAxis) {
    qv::GameObject* o = world.CreateObject("Coin");
    // Tipped by 90 degrees so that the object's own y axis differs from the world's. From an
    // upright start, turning about either would give the same answer.
    const glm::quat start = qv::Transform::FromEuler({90, 0, 0});
    o->GetTransform().SetLocalRotation(start);
    auto* r = o->AddComponent<RotateSelf>();  // Y_P at 60 degrees per second by default
    Frames(8);                                // half a second
    // Multiplying on the right turns about the object's own axis. Half a second at 60 degrees per
    // second is 30 degrees.
    const glm::quat want = start * glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    EXPECT_TRUE(SameRotation(o->GetTransform().LocalRotation(), want));
    r->SetDirection(RotateSelf::RotateDirection(42));
    Frames(4);
    EXPECT_TRUE(SameRotation(o->GetTransform().LocalRotation(), want)) << "no axis, no turn";
}

TEST_F(SceneDressingTest, MoveToolJumpsBackOnTheFrameItReachesTheEnd) {
    qv::GameObject* o = world.CreateObject("Cloud");
    o->GetTransform().SetLocalPosition({2, 5, 7});
    auto* m = o->AddComponent<MoveTool>();
    m->Xmove = true;
    m->StartValue = -4;
    m->EndValue = 10;
    m->MoveSpeed = 8;  // 2 per quarter-second frame
    std::vector<float> xs;
    // From 2, x goes to 4, 6 and 8. The step that would make 10 puts it at StartValue within the
    // same frame, so 10 is never seen. These values are exact in binary, so plain equality works.
    for (int i = 0; i < 6; ++i) {
        world.RunFrame(0.25);
        xs.push_back(o->GetTransform().LocalPosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{4, 6, 8, -4, -2, 0})) << "10 is reached on the fourth frame";
    EXPECT_EQ(o->GetTransform().LocalPosition().y, 5.0f);
    EXPECT_EQ(o->GetTransform().LocalPosition().z, 7.0f);

    m->Xmove = false;
    Frames(3);
    EXPECT_EQ(o->GetTransform().LocalPosition().x, 0.0f) << "switched off, it stays";
}

TEST_F(SceneDressingTest, LavaScrollsTheSharedTextureAndWrapsPast99) {
    qv::GameObject* o = world.CreateObject("Lava");
    auto* renderer = o->AddComponent<qv::MeshRenderer>();
    auto* other = world.CreateObject("More lava")->AddComponent<qv::MeshRenderer>();
    auto* flow = o->AddComponent<LavaFlowControlUV>();
    // Speeds count hundredths of the texture per second: 100 over a quarter of a second is 25, an
    // offset of 0.25.
    flow->flowSpeedX = 100;
    flow->flowSpeedY = -200;
    ASSERT_TRUE(flow->material);
    // The component works on the shared material and not on a copy, so other renderers using that
    // material scroll along with it.
    EXPECT_EQ(flow->material, renderer->SharedMaterial());
    EXPECT_EQ(flow->material, other->SharedMaterial()) << "renderers with equal fields share it";
    world.RunFrame(0.25);  // 25, -50
    EXPECT_EQ(flow->material->GetTextureOffset("_MainTex"), glm::vec2(0.25f, -0.5f));
    world.RunFrame(0.25);  // 50, -100: applied, then Y starts again from 0
    EXPECT_EQ(flow->material->GetTextureOffset("_MainTex"), glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(flow->offsetY, 0.0f);
    // X has not reached the limit and goes on from 50 to 75, while Y counts from 0 to -50 again.
    world.RunFrame(0.25);
    EXPECT_EQ(flow->offset, glm::vec2(0.75f, -0.5f));
    EXPECT_EQ(flow->material->GetTextureOffset("_MainTex"), flow->offset);
}

class BillBoardTest : public SceneDressingTest {
  protected:
    void SetUp() override {
        qv::GameObject* c = world.CreateObject("Main Camera");
        // The camera is tilted and turned so that a board left unrotated cannot pass for one that
        // faces it.
        c->GetTransform().SetPosition({0, 6, -20});
        c->GetTransform().SetEulerAngles({12, -20, 0});
        camera = c->AddComponent<qv::Camera>();
        camera->isMain = true;
    }
    qv::Camera* camera = nullptr;
};

TEST_F(BillBoardTest, UnboundStaysWhereItIsAndFacesTheCamera) {
    qv::GameObject* w = world.CreateObject("Head info");
    w->GetTransform().SetPosition({3, 2, 1});
    w->SetActive(false);
    w->AddComponent<BillBoard>();
    w->SetActive(true);
    EXPECT_EQ(w->GetTransform().Position(), glm::vec3(0, -20, 0)) << "parked until its first update";
    // Parking has overwritten the first position, so it is set again. With no bound object the
    // updates leave it alone and only turn the board.
    w->GetTransform().SetPosition({3, 2, 1});
    Frames(2);
    EXPECT_EQ(w->GetTransform().Position(), glm::vec3(3, 2, 1));
    // Faced (its +z back toward the camera) and turned round: it looks along the camera's view.
    EXPECT_TRUE(
        SameRotation(w->GetTransform().Rotation(), camera->GetGameObject().GetTransform().Rotation()));
}

TEST_F(BillBoardTest, BoundFollowsAboveItsObject) {
    qv::GameObject* racer = world.CreateObject("Racer");
    racer->GetTransform().SetPosition({5, 0, 0});
    auto* b = world.CreateObject("Head info")->AddComponent<BillBoard>();
    b->SetBindObj(racer);
    Frames(1);
    // Until SetDeltaHeight is called, the board hangs 2.25 above its object.
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(5, 2.25f, 0));
    b->SetDeltaHeight(3.0f);
    // The new height is stored at once and shows in the position after the next frame, where 1 + 3
    // gives 4.
    EXPECT_EQ(b->mPosition, glm::vec3(0, 3, 0));
    racer->GetTransform().SetPosition({9, 1, 0});
    Frames(1);
    EXPECT_EQ(b->GetTransform().Position(), glm::vec3(9, 4, 0));
}

// The event functions carry the names of AnimationTool's methods, so OnIdelFinish must keep its
// spelling here. The last event of each clip sits exactly at the clip's length and so marks its
// end.
constexpr const char* kClips = R"({"clips": [
  {"name": "Open", "length": 1,
   "events": [{"time": 0.5, "function": "OnMidPlay"}, {"time": 1.0, "function": "OnFinishPlay"}]},
  {"name": "Idle", "length": 0.5, "events": [{"time": 0.5, "function": "OnIdelFinish"}]}
]})";

class AnimationToolTest : public SceneDressingTest {
  protected:
    // The box has no Animator, which matters for the counts below: with one, OnFinishPlay reports
    // a second time.
    void SetUp() override {
        box = world.CreateObject("GiftBox");
        anim = box->AddComponent<qv::Animation>();
        anim->SetClips(qv::AnimationClipSet::Parse(kClips, "test"));
        tool = box->AddComponent<AnimationTool>();
    }
    qv::GameObject* box = nullptr;
    qv::Animation* anim = nullptr;
    AnimationTool* tool = nullptr;
};

TEST_F(AnimationToolTest, ForwardClipReportsItsMiddleOnceAndItsEnd) {
    int mid = 0, end = 0;
    tool->MidCallBackFun = [&] { ++mid; };
    tool->PlayAnima("Open", true, [&] { ++end; });
    EXPECT_TRUE(tool->IsPlaying("Open"));
    // Both counts come from the clip's own events as time runs, not from calls made by hand.
    Frames(20);  // 1.25 s: past the middle and the end
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(end, 1);
    tool->OnMidPlay();
    EXPECT_EQ(mid, 1) << "the middle callback is forgotten once called";
}

TEST_F(AnimationToolTest, BackwardClipDoesNotReportItsEnd) {
    int end = 0;
    tool->PlayAnima("Open", false, [&] { ++end; });
    // Backward play has to begin at the clip's end, since from 0 there would be nothing left to
    // play.
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Open"), 1.0f);
    EXPECT_EQ(anim->GetSpeed("Open"), -1.0f);
    // The finish is called by hand first, and then the frames run the clip backwards past its
    // events. Neither may report the end.
    tool->OnFinishPlay();
    Frames(20);
    EXPECT_EQ(end, 0);
    tool->OnIdelFinish();
    EXPECT_EQ(end, 1) << "the idle end reports whatever the direction";
}

TEST_F(AnimationToolTest, ContinueTurnsAPlayingClipAroundWhereItIs) {
    tool->PlayAnima("Open", true, nullptr);
    Frames(4);  // a quarter of a second in
    // 4 / 16 of a second in a clip one second long is about 0.25. It is read before the reversal,
    // because PlayAnimaContinue must keep this place where PlayAnima would jump to the end.
    const float at = anim->GetNormalizedTime("Open");
    tool->PlayAnimaContinue("Open", false, nullptr);
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Open"), at);
    EXPECT_EQ(anim->GetSpeed("Open"), -1.0f);
    tool->PlayAnimaContinue("Idle", true, nullptr);  // not playing: starts from its start
    EXPECT_TRUE(tool->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime("Idle"), 0.0f);
}

TEST_F(AnimationToolTest, WithAnAnimatorTheFinishDisablesItAndReportsAgain) {
    auto* animator = box->AddComponent<qv::Animator>();
    int end = 0;
    tool->PlayAnima("Open", true, [&] { ++end; });
    // No frame has run, so both reports come from this one call.
    tool->OnFinishPlay();
    EXPECT_EQ(end, 2) << "once for the forward clip, once for the animator";
    EXPECT_FALSE(animator->Enabled());

    // Without an animator, PlayAnimator does nothing.
    auto* bare = world.CreateObject("Bare")->AddComponent<AnimationTool>();
    bool called = false;
    // Nothing is kept for later either: no clip name is recorded, and the OnFinishPlay below has
    // no callback to run.
    bare->PlayAnimator("Open", nullptr, [&] { called = true; });
    EXPECT_TRUE(bare->curAnimaName.empty());
    bare->OnFinishPlay();
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace quorvex
