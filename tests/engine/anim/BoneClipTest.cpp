// Bone clips and their sampler: keys interpolate, poses are relative to the rest pose, a bone no
// clip moves goes back to rest, cross-fades blend, a missing clip costs one warning, mirrors swap
// sides — and an Animator playing states poses the bones through the sampler.
#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "AnimTestFixture.h"
#include "engine/anim/BoneClip.h"
#include "engine/anim/BoneClipLibrary.h"
#include "engine/anim/BoneClipSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace qv::test {
namespace {

// Turns the local x axis by the bone's rotation and measures where it points in the xy plane. For
// a pure z turn this is the z angle, in degrees from -180 to 180, so expected angles have to stay
// within that range.
float ZAngle(const Transform& t) {
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1, 0, 0);
    return glm::degrees(std::atan2(x.y, x.x));
}

// Gives each test the chain Rig / Hips / Arm and two registered clips. The clip library is reached
// through static calls and so outlives a test, which is why it is cleared on the way in and again
// on the way out.
class BoneClipTest : public AnimTestFixture {
  protected:
    void SetUp() override {
        AnimTestFixture::SetUp();
        BoneClipLibrary::Clear();
        // Rig / Hips / Arm, the arm resting at 10 degrees and 0.1 up.
        hips = world->CreateObject("Hips");
        hips->GetTransform().SetParent(&rig->GetTransform(), false);
        arm = world->CreateObject("Arm");
        arm->GetTransform().SetParent(&hips->GetTransform(), false);
        // These values are set before anything is sampled, as they are the rest pose that the
        // expected numbers below add to.
        arm->GetTransform().SetLocalEulerAngles({0, 0, 10});
        arm->GetTransform().SetLocalPosition({0, 0.1f, 0});
        auto raise = std::make_shared<BoneClip>("Raise", 1.0f);
        // Keys are offsets from rest, not absolute poses: at the last key the arm stands at 10 +
        // 90 = 100 degrees and 0.1 + 0.2 = 0.3 up.
        raise->Rotate("Arm", 0, {0, 0, 0})
            .Rotate("Arm", 1, {0, 0, 90})
            .Move("Arm", 0, {0, 0, 0})
            .Move("Arm", 1, {0, 0.2f, 0});
        BoneClipLibrary::Register(raise);
        auto sway = std::make_shared<BoneClip>("Sway", 1.0f);
        // A single key holds at any time, so tests may sample this clip anywhere. It has no "Arm"
        // track, which the return-to-rest and blending tests depend on.
        sway->Rotate("Hips", 0, {0, 0, 20});
        BoneClipLibrary::Register(sway);
    }
    void TearDown() override {
        BoneClipLibrary::Clear();
        AnimTestFixture::TearDown();
    }
    // Each entry holds clip name, state time in seconds, state length in seconds and weight. The
    // span only borrows the list's array, which lives until the call returns.
    void Sample(std::initializer_list<ClipSample> s) {
        sampler.Sample(*rig, std::span<const ClipSample>(s.begin(), s.size()));
    }
    GameObject* hips = nullptr;
    GameObject* arm = nullptr;
    BoneClipSampler sampler;
};

TEST_F(BoneClipTest, KeysInterpolateOnTopOfTheRestPose) {
    Sample({{"Raise", 0.5f, 1.0f, 1.0f}});
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10 + 45, 0.01f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.1f + 0.1f, 1e-5f);
    Sample({{"Raise", 3.0f, 1.0f, 1.0f}});  // past the last key: held
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 100, 0.01f);
    // The state's clock maps onto the clip: half of a 2 s state is half of the clip.
    Sample({{"Raise", 1.0f, 2.0f, 1.0f}});
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 55, 0.01f);
}

TEST_F(BoneClipTest, ABoneTheNextClipLeavesAloneReturnsToRest) {
    Sample({{"Raise", 1.0f, 1.0f, 1.0f}});
    // The same sampler has just left the arm at 100 degrees and 0.3 up, so the values below show
    // that it was put back.
    Sample({{"Sway", 0.0f, 1.0f, 1.0f}});
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10, 0.01f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.1f, 1e-6f);
    EXPECT_NEAR(ZAngle(hips->GetTransform()), 20, 0.01f);
}

TEST_F(BoneClipTest, ACrossFadeBlendsByWeight) {
    // The arm gets 0.5 * 90 = 45 degrees and 0.5 * 0.2 = 0.1 of height on top of rest, the hips
    // 0.5 * 20 = 10 degrees. A clip without a track for a bone contributes rest for its share of
    // the weight.
    Sample({{"Raise", 1.0f, 1.0f, 0.5f}, {"Sway", 0.0f, 1.0f, 0.5f}});
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10 + 45, 0.05f) << "half of Raise, Sway does not move the arm";
    EXPECT_NEAR(ZAngle(hips->GetTransform()), 10, 0.05f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.2f, 1e-5f);
}

TEST_F(BoneClipTest, AMissingClipWarnsOnceAndPosesNothing) {
    Sample({{"Raise", 1.0f, 1.0f, 1.0f}});
    Sample({{"Nope", 0.0f, 1.0f, 1.0f}});
    Sample({{"Nope", 0.5f, 1.0f, 1.0f}});
    int warnings = 0;
    // Two samples asked for the unknown clip at different times. Each matching log entry adds 1,
    // so a warning per sample would give 2.
    for (const LogEntry& e : log.Entries())
        warnings += e.text.find("'Nope'") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10, 0.01f);
}

TEST_F(BoneClipTest, ADestroyedBoneIsDroppedAndRebindRestoresRest) {
    Sample({{"Raise", 1.0f, 1.0f, 1.0f}});
    // No sample follows before the check, so Rebind itself has to put the arm back from 100 to 10
    // degrees.
    sampler.Rebind();
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10, 0.01f);
    GameObject::Destroy(arm);
    world->RunFrame(0.0);
    Sample({{"Raise", 1.0f, 1.0f, 1.0f}});  // no crash, nothing to pose
    Sample({{"Sway", 0.0f, 1.0f, 1.0f}});
    EXPECT_NEAR(ZAngle(hips->GetTransform()), 20, 0.01f);
}

TEST_F(BoneClipTest, AMirrorSwapsSidesAndReflects) {
    BoneClip c("Wave_R", 1.0f);
    // "Spine" has no side suffix, so it keeps its name and only its keys are reflected.
    c.Rotate("Arm_R", 0, {0, 30, 40}).Move("Arm_R", 0, {0.1f, 0, 0.2f}).Rotate("Spine", 0, {0, 25, 0});
    const BoneClip m = c.Mirrored("Wave_L");
    ASSERT_EQ(m.Tracks().size(), 2u);
    EXPECT_EQ(m.Tracks()[0].bone, "Arm_L");
    EXPECT_EQ(m.Tracks()[1].bone, "Spine");
    const glm::vec3 p = m.Sample(m.Tracks()[0], 0).offset;
    EXPECT_EQ(p, glm::vec3(0.1f, 0, -0.2f));
    // A reflected rotation takes reflected points to reflected points.
    const glm::quat q = c.Sample(c.Tracks()[0], 0).rotation, qm = m.Sample(m.Tracks()[0], 0).rotation;
    const glm::vec3 v(0.3f, -0.5f, 0.7f), vm(0.3f, -0.5f, -0.7f);
    // v and vm mirror each other across the xy plane, so the rotated points must do so too: equal
    // x and y, opposite z.
    const glm::vec3 a = q * v, b = qm * vm;
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, -b.z, 1e-5f);
}

TEST_F(BoneClipTest, AnAnimatorPosesTheBonesOfItsStates) {
    auto clip = std::make_shared<BoneClip>("Rider_Raise", 1.0f);
    clip->Rotate("Arm", 0, {0, 0, 0}).Rotate("Arm", 1, {0, 0, 90});
    BoneClipLibrary::Register(clip);
    Animator* a = MakeAnimator(R"({"states": [
        {"name": "Rest", "clip": "Sway", "loop": true},
        {"name": "Up", "clip": "Rider_Raise", "length": 2.0}]})");
    a->SetClipSampler(std::make_shared<BoneClipSampler>());
    a->Play("Up", 0, 0.0f);
    // 1 s of 2 s maps to the middle of the 1 s clip: 45 degrees on top of the resting 10.
    a->Advance(1.0f);  // half of the 2 s state
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 55, 0.05f);
    a->Play("Rest", 0, 0.0f);
    a->Advance(0.1f);
    EXPECT_NEAR(ZAngle(arm->GetTransform()), 10, 0.05f);
    EXPECT_NEAR(ZAngle(hips->GetTransform()), 20, 0.05f);
}

}  // namespace
}  // namespace qv::test
