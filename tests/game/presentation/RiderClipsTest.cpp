// The rider's clips against its controller and its rig: every state has a keyframed clip that
// moves only bones the rig has, the states the racer code plays by name and every trick's two
// dances are among them, and the rig template agrees with the lengths the skins are built to.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/BoneClipLibrary.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/DataManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/presentation/art/RiderClips.h"
#include "game/presentation/art/RiderRigLayout.h"
#include "game/racer/RiderComponents.h"

namespace quorvex::test {
namespace {

// Loads the rider rig template and the animator controller afresh for each test, then cross-checks
// them by name. States lead to clip names, clip names to bone tracks, and track names back to
// objects in the instantiated rig through one search helper. The last test compares the rig's
// local offsets with the layout constants. Component types are registered before the template is
// instantiated, and a fatal failure during set-up keeps the test body from running, so the bodies
// use the rig and controller without checking them again.
class RiderClipsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RiderComponents::Register();
        RacerLooks::Register();
        RiderClips::Register();
        rig = qv::TemplateLoader::Instantiate(world, "Prefabs/Rider/Rig");
        ASSERT_NE(rig, nullptr);
        controller = qv::AnimatorController::Load("Animators/Rider");
        ASSERT_NE(controller, nullptr);
    }
    // Walks the tree depth first with an explicit stack, starting at the rig's root, which can
    // itself match. The last child pushed is visited first, so names need to be unique for the
    // result not to depend on child order. Gives null when no object has the name.
    qv::GameObject* Bone(const std::string& name) const {
        std::vector<qv::Transform*> open{&rig->GetTransform()};
        while (!open.empty()) {
            qv::Transform* t = open.back();
            open.pop_back();
            if (t->GetGameObject().Name() == name)
                return &t->GetGameObject();
            for (qv::Transform* c : t->Children())
                open.push_back(c);
        }
        return nullptr;
    }
    qv::World world;
    qv::GameObject* rig = nullptr;
    std::shared_ptr<const qv::AnimatorController> controller;
};

TEST_F(RiderClipsTest, EveryStateHasAClipThatMovesOnlyBonesOfTheRig) {
    for (const qv::AnimatorState& s : controller->States()) {
        // A missing clip ends the test here because the track checks dereference it; the checks
        // below carry on after a failure and so report each bad track.
        const auto clip = qv::BoneClipLibrary::Find(s.clip);
        ASSERT_NE(clip, nullptr) << s.name << " plays '" << s.clip << "', which has no bone clip";
        EXPECT_FALSE(clip->Tracks().empty()) << s.clip;
        for (const qv::BoneTrack& t : clip->Tracks())
            EXPECT_NE(Bone(t.bone), nullptr) << s.clip << " moves '" << t.bone << "', which the rig lacks";
        // A clip keyed past its state's end would never show its last keys.
        for (const qv::BoneTrack& t : clip->Tracks())
            for (float k : t.rotationTimes)
                EXPECT_LE(k, clip->Length() + 1e-4f) << s.clip << " " << t.bone;
    }
}

TEST_F(RiderClipsTest, TheNamedStatesAndEveryTricksDancesHaveClips) {
    std::vector<std::string> names = {"Idle",           "run",      "Jump Start",   "Jump Turn Round",
                                      "Jump Back Flip", "Jump Fly", "Jump One Hand"};
    const auto tricks = DataManager::GetTricksDataList();
    ASSERT_TRUE(tricks && !tricks->empty());
    for (const auto& t : *tricks) {
        names.push_back(*t->Anima_Name + "_R");
        names.push_back(*t->Anima_Name + "_L");
    }
    for (const std::string& n : names) {
        // A negative index means no such state. It has to be ruled out before the cast below,
        // where -1 would turn into a huge unsigned index.
        const int i = controller->FindState(n);
        ASSERT_GE(i, 0) << n;
        // Looks the clip up through the state, since a state's name and its clip's name may
        // differ.
        EXPECT_TRUE(qv::BoneClipLibrary::Contains(controller->States()[std::size_t(i)].clip)) << n;
    }
    // Left and right dances differ (one is the other's mirror, not a copy).
    const auto r = qv::BoneClipLibrary::Find("Rider_Dance_Wave_R"),
               l = qv::BoneClipLibrary::Find("Rider_Dance_Wave_L");
    ASSERT_TRUE(r && l);
    // Only the track names are compared, not the keys. A right-hand clip copied under the left
    // name would still move UpperArm_R and fail the last condition.
    std::set<std::string> rb, lb;
    for (const auto& t : r->Tracks())
        rb.insert(t.bone);
    for (const auto& t : l->Tracks())
        lb.insert(t.bone);
    EXPECT_TRUE(rb.count("UpperArm_R") && lb.count("UpperArm_L") && !lb.count("UpperArm_R"));
}

TEST_F(RiderClipsTest, TheRigTemplateHasTheLengthsTheSkinsAreBuiltTo) {
    // A bone's length is read from its child's offset: LowerArm_L sits at the end of the upper
    // arm, so its distance from its parent is compared with UpperArm.
    struct Segment {
        const char* child;
        float length;
    };
    const Segment segments[] = {
        {"LowerArm_L", RiderRigLayout::UpperArm}, {"Hand_L", RiderRigLayout::LowerArm},
        {"LowerArm_R", RiderRigLayout::UpperArm}, {"Hand_R", RiderRigLayout::LowerArm},
        {"LowerLeg_L", RiderRigLayout::UpperLeg}, {"Foot_L", RiderRigLayout::LowerLeg},
        {"LowerLeg_R", RiderRigLayout::UpperLeg}, {"Foot_R", RiderRigLayout::LowerLeg},
        {"Spine", RiderRigLayout::SpineUp},       {"Chest", RiderRigLayout::ChestUp},
        {"Neck", RiderRigLayout::NeckUp},         {"Head", RiderRigLayout::HeadUp}};
    for (const Segment& s : segments) {
        qv::GameObject* b = Bone(s.child);
        ASSERT_NE(b, nullptr) << s.child;
        // Takes the length of the whole offset, so the bone may point in any direction.
        EXPECT_NEAR(glm::length(b->GetTransform().LocalPosition()), s.length, 1e-4f) << s.child;
    }
    const glm::vec3 rear = Bone("Bike_WheelR")->GetTransform().LocalPosition();
    const glm::vec3 front = Bone("Bike_WheelF")->GetTransform().LocalPosition();
    EXPECT_NEAR(rear.x, RiderRigLayout::RearWheelX, 1e-4f);
    EXPECT_NEAR(front.x, RiderRigLayout::FrontWheelX, 1e-4f);
    // With the bike's origin one wheel radius up, a wheel centred at that height reaches down to y
    // = 0.
    EXPECT_NEAR(Bone("Bike")->GetTransform().LocalPosition().y, RiderRigLayout::WheelRadius, 1e-4f)
        << "the wheels touch the ground at the rig's feet";
    // Holds only the addresses of the two lists, so both functions must return references that
    // outlive the loop.
    for (const auto* list : {&RiderRigLayout::CharacterBones(), &RiderRigLayout::BikeGlowBones()})
        for (const std::string& n : *list)
            EXPECT_NE(Bone(n), nullptr) << n;
}

}  // namespace
}  // namespace quorvex::test
