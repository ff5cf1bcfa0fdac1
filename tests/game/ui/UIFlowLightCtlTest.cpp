// The light sweep over a sprite: its timing, effects off, and sprites sharing one material.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/presentation/Quality.h"
#include "game/presentation/QualityManager.h"
#include "game/ui/UIFlowLightCtl.h"

namespace quorvex::test {
namespace {

// Runs a bare world with one UI root, frame by frame at 60 per second, and reads the sweep from
// the material's power and offset. Power above zero means that the band is visible. The quality
// setting and the shared materials are static, so they outlast a world and have to be put back
// between tests.
class UIFlowLightCtlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QualityManager::ResetForTests();
        root = world->CreateObject("Root");
        root->AddComponent<qv::UIRoot>();
    }
    void TearDown() override {
        // The world goes first, so its sprites are torn down under the quality they ran with.
        world.reset();
        QualityManager::ResetForTests();
    }
    UIFlowLightCtl* Sweep() {
        qv::GameObject* o = world->CreateObject("Shiny", root);
        o->AddComponent<qv::UISprite>();
        return o->AddComponent<UIFlowLightCtl>();
    }
    // Adding a half rounds to the nearest frame: 0.15 s is 9 frames even when float error makes
    // the product 8.9999.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i)
            world->RunFrame(1.0 / 60.0);
    }

    std::unique_ptr<qv::World> world = std::make_unique<qv::World>();
    qv::GameObject* root = nullptr;
};

TEST_F(UIFlowLightCtlTest, TheFirstSweepStartsAfterASecondCrossesInOneAndComesBackEveryThree) {
    UIFlowLightCtl* ctl = Sweep();
    ASSERT_TRUE(ctl->mIsPlaying);
    // Times count from creation and must ascend, since the loop runs only the difference to the
    // sample before. Sweeps start at 1, 4 and 7 s and last one second, so the samples sit just
    // either side of those edges.
    struct Sample {
        float at;      // seconds after creation
        bool shining;  // the band is out
    } samples[] = {{0.5f, false}, {0.95f, false}, {1.1f, true},  {1.9f, true}, {2.1f, false},
                   {3.9f, false}, {4.1f, true},   {5.1f, false}, {7.1f, true}};
    float clock = 0.0f;
    for (const Sample& s : samples) {
        Seconds(s.at - clock);
        clock = s.at;
        EXPECT_EQ(ctl->PicMat()->power > 0.0f, s.shining) << "at " << s.at << " s";
    }
    Seconds(0.4f);  // 7.5 s: half-way through the sweep that began at 7 s
    // The offset passes through 0 in the middle of a sweep; the tolerance allows for a frame or so
    // of drift.
    EXPECT_NEAR(ctl->PicMat()->offset, 0.0f, 0.1f);
}

TEST_F(UIFlowLightCtlTest, WithEffectsOffTheSpriteNeverShines) {
    // Set before the sprite is made, so the control starts up with effects already off.
    QualityManager::OverrideQuality(Quality::Worst);
    ASSERT_FALSE(QualityManager::WillShowFx());
    UIFlowLightCtl* ctl = Sweep();
    ASSERT_NE(ctl->PicMat(), nullptr) << "it still has its material";
    // Long enough to cover the whole first sweep, from 1 to 2 s, had there been one.
    Seconds(4.0f);
    EXPECT_FALSE(ctl->mIsPlaying);
    EXPECT_EQ(ctl->PicMat()->power, 0.0f);
}

TEST_F(UIFlowLightCtlTest, ASharedGroupUsesOneMaterialThatOutlivesAnyOneOfItsSprites) {
    auto make = [&](int group) {
        qv::GameObject* o = world->CreateObject("Shiny", root);
        o->AddComponent<qv::UISprite>();
        // Adding the control to an inactive object delays its awake. Otherwise it would pick its
        // material before ShareGroup is set.
        o->SetActive(false);
        auto* ctl = o->AddComponent<UIFlowLightCtl>();
        ctl->ShareGroup = group;
        o->SetActive(true);  // awakes with its group set, as from a template
        return ctl;
    };
    UIFlowLightCtl* a = make(7);
    UIFlowLightCtl* b = make(7);
    // Group -1 shares nothing, so this control has its own material and does not add to the count
    // of group 7.
    UIFlowLightCtl* own = make(-1);
    EXPECT_EQ(a->PicMat(), b->PicMat());
    EXPECT_NE(a->PicMat(), own->PicMat());
    EXPECT_EQ(UIFlowLightCtl::ReferenceCount[7], 2);

    qv::GameObject::Destroy(&a->GetGameObject());
    // Lets the destroy take effect and also lands inside the first sweep, which begins at 1 s, so
    // the survivor's power must be above zero.
    Seconds(1.2f);
    EXPECT_EQ(UIFlowLightCtl::ReferenceCount[7], 1);
    EXPECT_GT(b->PicMat()->power, 0.0f) << "the other one still sweeps";
    qv::GameObject::Destroy(&b->GetGameObject());
    Seconds(0.1f);
    EXPECT_FALSE(UIFlowLightCtl::ShareGroudMat.contains(7)) << "the last one gives the material back";
}

}  // namespace
}  // namespace quorvex::test
