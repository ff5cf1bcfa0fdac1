/*
 * Checks the start of the game in two parts. The first feeds GameInit a quality grade with the
 * shadow switch and reads the result back from the global render settings. The second runs the
 * loading scene frame by frame: the bar climbs to a random mid point, an asynchronous load starts,
 * and the loading scene disappears once the game scene has taken over. Both touch static state, so
 * each resets what it depends on before it begins.
 */
#include <gtest/gtest.h>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSettings.h"
#include "game/app/GameApp.h"
#include "game/core/GameInit.h"
#include "game/core/LoadingProgress.h"
#include "game/platform/Platform.h"
#include "game/presentation/SoundBank.h"
#include "game/shared/GameSettingManager.h"

using quorvex::GameInit;
using quorvex::Quality;
using RS = qv::RenderSettings;

TEST(GameInit, RenderingPresetFollowsTheGrade) {
    struct Case {
        Quality q;
        bool noShadow;
        int aa;
        RS::ShadowQuality shadows;
        int textureLimit;
        bool aniso;
    };
    for (const Case& c : {Case{Quality::Worst, false, 0, RS::ShadowQuality::None, 1, false},
                          Case{Quality::Low, false, 0, RS::ShadowQuality::None, 0, true},
                          Case{Quality::Medium, true, 4, RS::ShadowQuality::None, 0, true},
                          Case{Quality::Medium, false, 4, RS::ShadowQuality::Low, 0, true},
                          Case{Quality::High, false, 4, RS::ShadowQuality::Medium, 0, true},
                          Case{Quality::High, true, 4, RS::ShadowQuality::None, 0, true}}) {
        // Start each case from the defaults, so that a setting the preset fails to write can't
        // pass on the value left by the case before.
        RS::Reset();
        GameInit::ApplyRenderingPreset(c.q, c.noShadow);
        EXPECT_EQ(RS::AntiAliasing(), c.aa) << quorvex::QualityName(c.q);
        EXPECT_EQ(RS::Shadows(), c.shadows) << quorvex::QualityName(c.q) << " noShadow=" << c.noShadow;
        EXPECT_EQ(RS::MasterTextureLimit(), c.textureLimit);
        EXPECT_EQ(RS::AnisotropicFiltering(), c.aniso);
    }
    RS::Reset();
}

TEST(GameInit, BarCreepsThenTheGameSceneBuildsOverSeveralFramesAndTakesOver) {
    quorvex::Platform::ResetStatics();
    quorvex::LoadingProgress::curprogress = 0;
    quorvex::GameApp::RegisterComponents();
    qv::World world;
    ASSERT_TRUE(qv::SceneLoader::LoadScene(world, "Scenes/Loading", 0));
    GameInit* init = world.FindObjectsOfType<GameInit>().front();
    // The Ref turns false when the loading scene destroys the object, which is how the loops below
    // notice the takeover; the raw pointer would dangle.
    qv::Ref<GameInit> initRef(init);

    world.RunFrame(1.0 / 60);
    EXPECT_GE(init->RandomMid, 50);
    EXPECT_LT(init->RandomMid, 60);
    EXPECT_GE(init->RandomTop, 80);
    EXPECT_LT(init->RandomTop, 90);

    // Starts at 1 because the frame that picked the random points already moved the bar. With a
    // mid point of 55, the load begins after about 55 frames.
    int frames = 1;
    while (initRef && !initRef->async && frames < 200) {
        world.RunFrame(1.0 / 60);
        ++frames;
    }
    ASSERT_TRUE(initRef);
    // 60 per second from 0 to a mid point of 50..59 takes about 50..59 frames at 60 fps.
    EXPECT_GE(frames, 49);
    EXPECT_LE(frames, 61);
    EXPECT_GE(initRef->progress, float(initRef->RandomMid));

    int loadFrames = 0;
    while (initRef && loadFrames < 200) {
        world.RunFrame(1.0 / 60);
        ++loadFrames;
    }
    EXPECT_FALSE(initRef) << "the loading scene goes once the game scene takes over";
    EXPECT_GT(loadFrames, 2) << "the game scene is built over several frames";
    EXPECT_NE(quorvex::GameSettingManager::Instance(), nullptr);
    for (const auto& clip : quorvex::SoundBank::ClipNames())
        EXPECT_TRUE(qv::AudioClipLibrary::Contains(clip)) << clip << " is made under the loading bar";
    EXPECT_TRUE(quorvex::Platform::IsHaveshowFakeLoadingover);
    // The bounds are the lowest mid point, 50, and the upper limit of the top point, 90.
    EXPECT_GE(quorvex::LoadingProgress::curprogress, 50.0f) << "the game scene's bar continues from here";
    EXPECT_LT(quorvex::LoadingProgress::curprogress, 90.0f);
}
